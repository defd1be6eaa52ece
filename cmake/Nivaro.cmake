# One static library per source folder; the sources are the folder's files, so adding a file needs
# no edit here. A folder with no sources yet becomes an interface library.
set(NIVARO_WARNINGS -Wall -Wextra)

add_library(nivaro_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(nivaro_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_compile_options(nivaro_pch PRIVATE ${NIVARO_WARNINGS})
target_precompile_headers(nivaro_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)

function(nivaro_use_pch target)
  target_precompile_headers(${target} REUSE_FROM nivaro_pch)
endfunction()

function(nivaro_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/[^/]*\\.h$")
  if(sources)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARGN})
    target_compile_options(${name} PRIVATE ${NIVARO_WARNINGS})
    nivaro_use_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets ${ARGN})
  endif()
endfunction()

# One test executable per folder of tests/, registered with CTest as one test.
function(nivaro_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE nivaro_test_support GTest::gtest GTest::gmock ${ARGN})
  target_compile_options(test_${name} PRIVATE ${NIVARO_WARNINGS})
  nivaro_use_pch(test_${name})
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NIVARO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
