# The drawing stream (drawing), reading (ntf), writing (dxf) and translation (core) libraries, defined once for the main
# build and for the fuzzing build, which compiles them again with its own instrumentation.
#   root: the source root; suffix: appended to every target name; options: compile options.
function(zondar_add_libraries root suffix options)
  # The drawing stream is headers only: the interface between the translation and whatever
  # receives a drawing, and its plain values.
  add_library(zondar_drawing${suffix} INTERFACE)
  target_include_directories(zondar_drawing${suffix} INTERFACE ${root})

  file(GLOB ntf_sources CONFIGURE_DEPENDS ${root}/ntf/*.cpp)
  add_library(zondar_ntf${suffix} STATIC ${ntf_sources})
  target_include_directories(zondar_ntf${suffix} PUBLIC ${root})
  target_compile_options(zondar_ntf${suffix} PRIVATE ${options})
  # Of the drawing stream, reading uses only the base of the errors shown as they are.
  target_link_libraries(zondar_ntf${suffix} PUBLIC zondar_drawing${suffix})

  file(GLOB dxf_sources CONFIGURE_DEPENDS ${root}/dxf/*.cpp)
  add_library(zondar_dxf${suffix} STATIC ${dxf_sources})
  target_include_directories(zondar_dxf${suffix} PUBLIC ${root})
  target_compile_options(zondar_dxf${suffix} PRIVATE ${options})
  target_link_libraries(zondar_dxf${suffix} PUBLIC zondar_drawing${suffix})

  file(GLOB core_sources CONFIGURE_DEPENDS ${root}/core/*.cpp)
  add_library(zondar_core${suffix} STATIC ${core_sources})
  target_include_directories(zondar_core${suffix} PUBLIC ${root})
  target_compile_options(zondar_core${suffix} PRIVATE ${options})
  target_link_libraries(zondar_core${suffix} PUBLIC zondar_drawing${suffix} zondar_ntf${suffix}
                        zondar_dxf${suffix})
endfunction()
