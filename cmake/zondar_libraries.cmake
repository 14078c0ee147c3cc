# The reading (ntf), writing (dxf) and translation (core) libraries, defined once for the main
# build and for the fuzzing build, which compiles them again with its own instrumentation.
#   root: the source root; suffix: appended to every target name; options: compile options.
function(zondar_add_libraries root suffix options)
  file(GLOB ntf_sources CONFIGURE_DEPENDS ${root}/ntf/*.cpp)
  add_library(zondar_ntf${suffix} STATIC ${ntf_sources})
  target_include_directories(zondar_ntf${suffix} PUBLIC ${root})
  target_compile_options(zondar_ntf${suffix} PRIVATE ${options})

  file(GLOB dxf_sources CONFIGURE_DEPENDS ${root}/dxf/*.cpp)
  add_library(zondar_dxf${suffix} STATIC ${dxf_sources})
  target_include_directories(zondar_dxf${suffix} PUBLIC ${root})
  target_compile_options(zondar_dxf${suffix} PRIVATE ${options})

  file(GLOB core_sources CONFIGURE_DEPENDS ${root}/core/*.cpp)
  add_library(zondar_core${suffix} STATIC ${core_sources})
  target_include_directories(zondar_core${suffix} PUBLIC ${root})
  target_compile_options(zondar_core${suffix} PRIVATE ${options})
  target_link_libraries(zondar_core${suffix} PUBLIC zondar_ntf${suffix} zondar_dxf${suffix})
endfunction()
