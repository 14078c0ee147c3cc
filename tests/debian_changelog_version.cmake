# Fails when the newest entry of debian/changelog names another version than the project, so
# the package never carries a version that its programs do not report.
# Run as: cmake -DVERSION=1.3 -DCHANGELOG=path/to/debian/changelog -P this-file
file(STRINGS "${CHANGELOG}" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^zondar \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG} does not start with 'zondar (VERSION) ': ${first_line}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR
    "debian/changelog names version ${CMAKE_MATCH_1}, the project is version ${VERSION}: "
    "add a changelog entry for ${VERSION}")
endif()
message(STATUS "debian/changelog and the project are both version ${VERSION}")
