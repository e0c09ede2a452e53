# header_check: compiles every header of the source tree on its own, so a header that leans on
# what its includer happened to include first fails the build. One generated source per header;
# new headers join at the next build.
file(GLOB_RECURSE rb_checked_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/sdk/*.h ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/tests/support/*.h)
set(rb_header_check_sources "")
foreach(header ${rb_checked_headers})
  set(source ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
  list(APPEND rb_header_check_sources ${source})
endforeach()
add_library(header_check OBJECT ${rb_header_check_sources})
target_link_libraries(header_check PRIVATE app_frontend game sdk_core sdk_analytics rb_test_support)
