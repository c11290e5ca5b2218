# kv_add_library(<target> [WIDGETS] LIBS <libs...>)
# Builds every .cpp/.h/.qrc of the calling folder (not its subfolders) into a static library.
function(kv_add_library target)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY KV_BIBLIOTHEKEN ${target})
endfunction()

# kv_add_test(<name> SOURCES <files...> LIBS <libs...>)
# One Qt Test executable registered with CTest; GUI tests run on the offscreen platform.
function(kv_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # The user's data folder of a test is its own (the default archive lives there), never the
  # home of whoever runs the tests.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testdaten/${name}"
    TIMEOUT 600)
endfunction()
