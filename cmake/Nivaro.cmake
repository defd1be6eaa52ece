# One static library per source folder; the sources are the folder's files, so adding a file needs
# no edit here. A folder with no sources yet becomes an interface library.
#
# Layers, lowest first: platform -> common -> data -> valuation and the subsystems' engines -> ui ->
# the subsystems' screens -> app. A library links only the layers below it; the GUI-free layers
# (common, data, the engines) get Qt Core and no widgets, so a widget header does not compile there.
# tools/check_layers.py checks the include direction itself (run by the test command).
set(NIVARO_WARNINGS -Wall -Wextra)

# Two precompiled headers: Qt Core only for the GUI-free layers, Qt Widgets for the rest.
add_library(nivaro_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(nivaro_pch_core PUBLIC Qt6::Core)
target_compile_options(nivaro_pch_core PRIVATE ${NIVARO_WARNINGS})
target_precompile_headers(nivaro_pch_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_core.h)

add_library(nivaro_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(nivaro_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_compile_options(nivaro_pch PRIVATE ${NIVARO_WARNINGS})
target_precompile_headers(nivaro_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)

function(nivaro_use_pch target)
  target_precompile_headers(${target} REUSE_FROM nivaro_pch)
endfunction()

# nivaro_library(<name> <dir> [CORE] <links>...): CORE marks a GUI-free library (Qt Core only).
# Headers are included as "<folder>/<file>.h" from src/.
function(nivaro_library name dir)
  set(links ${ARGN})
  set(core FALSE)
  if(links AND "${ARGV2}" STREQUAL "CORE")
    set(core TRUE)
    list(REMOVE_AT links 0)
  endif()
  if(core)
    set(qt Qt6::Core)
  else()
    set(qt Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # The program's entry point is the executable's, not the library's.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${qt} ${links})
    target_compile_options(${name} PRIVATE ${NIVARO_WARNINGS})
    if(core)
      target_precompile_headers(${name} REUSE_FROM nivaro_pch_core)
    else()
      nivaro_use_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${qt} ${links})
  endif()
endfunction()

# A subsystem: its GUI-free engine in src/<name>/engine (target <name>_engine: Qt Core, data,
# valuation, common) and its screens in src/<name> (target <name>: the screen kit and the engine).
# ENGINE and SCREENS list further links of each; a part without sources is an interface library.
function(nivaro_subsystem name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENGINE;SCREENS")
  nivaro_library(${name}_engine src/${name}/engine CORE valuation data common ${arg_ENGINE})
  nivaro_library(${name} src/${name} ui ${name}_engine ${arg_SCREENS})
endfunction()

# One test executable per folder of tests/; CTest sees each of its test cases.
include(GoogleTest)
function(nivaro_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE nivaro_test_support GTest::gtest GTest::gmock ${ARGN})
  target_compile_options(test_${name} PRIVATE ${NIVARO_WARNINGS})
  nivaro_use_pch(test_${name})
  # A program that links only GUI-free layers is labelled so (the sanitizer run takes them all).
  set(etichetta senza_schermi)
  foreach(lib ${ARGN})
    if(NOT lib MATCHES "^(platform_(vb|ini|dao|sheet)|common|data|valuation|[a-z]+_engine|nivaro_tools_lib)$")
      set(etichetta con_schermi)
    endif()
  endforeach()
  if(etichetta STREQUAL "senza_schermi")
    set_property(GLOBAL APPEND PROPERTY NIVARO_TEST_SENZA_SCHERMI test_${name})
  endif()
  gtest_discover_tests(test_${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NIVARO_SOURCE_DIR=${CMAKE_SOURCE_DIR}" TIMEOUT 600
    LABELS ${etichetta})
endfunction()
