# One static library per source folder; the sources are the folder's files, so adding a file needs
# no edit here. A folder with no sources yet becomes an interface library.
#
# Layers, lowest first: platform -> common -> data -> valuation and the subsystems' engines -> ui ->
# the subsystems' screens -> app. A library links only the layers below it; the GUI-free layers
# (common, data, the engines) get Qt Core and no widgets, so a widget header does not compile there.
# tools/check_layers.py checks the include direction itself (run by the test command).
set(NIVARO_WARNINGS -Wall -Wextra)

# Precompiled headers are off by default: with GCC, loading the precompiled Qt modules (200 to
# 300 MB each) costs every file more time than the parsing it saves.
option(NIVARO_PCH "Precompile the Qt headers" OFF)
# Each library and test program compiles its files in batches of a few (CMake's unity build): the
# headers, most of each file's compile, are parsed once a batch. scripts/no-pch.sh compiles every
# file on its own, so that a file using what it does not include still fails there.
option(NIVARO_UNITY "Compile sources in batches" ON)
set(NIVARO_UNITY_BATCH 8)
if(NIVARO_UNITY)
  # In a batch every source is an included file, so GCC takes a test's fixture in an anonymous
  # namespace for a header's: the warning is meant for headers only.
  list(APPEND NIVARO_WARNINGS -Wno-subobject-linkage)
endif()
# Sources compiled on their own, out of the batches: their file-local names (helpers, constants,
# enumerators of an anonymous namespace) repeat those of a file they would share a batch with. A
# new file whose batch fails with a redefinition goes here, or renames its helper.
set(NIVARO_DA_SOLI
    src/analyses/EleMFee.cpp
    src/analyses/MovxProd.cpp
    src/clients/AggGruppi.cpp
    src/clients/CkDelCli.cpp
    src/clients/GesCategorie.cpp
    src/clients/GesCaus.cpp
    src/clients/GesCliC.cpp
    src/clients/GesLocalita.cpp
    src/clients/GesTabel.cpp
    src/clients/PickerCodici.cpp
    src/mandates/CopiaMov.cpp
    src/mandates/PannelloCedole.cpp
    src/mandates/engine/ElencoCopiaMovimenti.cpp
    src/mandates/engine/ElencoMandati.cpp
    src/mandates/engine/SpostaMandati.cpp
    src/movements/MascheraMovimento.cpp
    src/movements/ModelloElencoMovimenti.cpp
    src/movements/NewMovim.cpp
    src/platform/dao/Recordset.cpp
    src/platform/vb/Format.cpp
    src/platform/vb/Variant.cpp
    src/products/GesIndici.cpp
    src/products/ModelloRipartizione.cpp
    src/products/PannelloStoria.cpp
    src/products/VarIndici.cpp
    src/products/engine/EsportaIndici.cpp
    src/statements/PannelloStampe.cpp
    src/statements/engine/Differenziale.cpp
    src/statements/engine/RigheEstratto.cpp
    src/statements/engine/SaldiCsv.cpp
    src/statements/engine/SaldiProdotti.cpp
    src/statements/engine/SerieSaldi.cpp
    src/statements/engine/TorteCsv.cpp
    src/valuation/TirCliente.cpp
    src/visits/GesVisit.cpp
    src/visits/SchermoAbbinati.cpp
    src/visits/engine/CopiaVisite.cpp
    src/visits/engine/UltVisite.cpp
    tests/agenda/DueOperatoriAppuntamentiTest.cpp
    tests/agenda/engine/GrigliaAgendaTest.cpp
    tests/analyses/engine/ElencoFeeTest.cpp
    tests/analyses/engine/MovimentiProdottoTest.cpp
    tests/check/engine/ElencoClientiTest.cpp
    tests/clients/DueOperatoriScrittureClientiTest.cpp
    tests/mandates/DueOperatoriMandatoTest.cpp
    tests/movements/engine/ModuloMovimentoTest.cpp
    tests/platform/dao/ReadScopeTest.cpp
    tests/products/GesIndiciEsportaTest.cpp
    tests/products/GesIndiciTest.cpp
    tests/statements/engine/EstrattoCategorieTest.cpp
    tests/statements/engine/IstantaneaSituazioneTest.cpp
    tests/statements/engine/RigheEstrattoTest.cpp
    tests/statements/engine/SaldiCsvTest.cpp
    tests/statements/engine/SaldiProdottiTest.cpp
    tests/statements/engine/Saldo04Test.cpp
    tests/statements/engine/SerieSaldiTest.cpp
    tests/ui/DatarioTest.cpp
    tests/valuation/SaldoClienteTest.cpp
    tests/visits/GesVisitTest.cpp
    tests/visits/StampaEleVisitTest.cpp
    tests/visits/StampaVisiteTest.cpp
    tests/visits/engine/CopiaVisiteTest.cpp
    tests/visits/engine/VisteVisiteTest.cpp)

if(NIVARO_PCH)
  # Two precompiled headers: Qt Core only for the GUI-free layers, Qt Widgets for the rest.
  add_library(nivaro_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(nivaro_pch_core PUBLIC Qt6::Core)
  target_compile_options(nivaro_pch_core PRIVATE ${NIVARO_WARNINGS})
  target_precompile_headers(nivaro_pch_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_core.h)

  add_library(nivaro_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(nivaro_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  target_compile_options(nivaro_pch PRIVATE ${NIVARO_WARNINGS})
  target_precompile_headers(nivaro_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
endif()

function(nivaro_use_pch target)
  if(NIVARO_PCH)
    target_precompile_headers(${target} REUSE_FROM nivaro_pch)
  endif()
endfunction()

function(nivaro_use_pch_core target)
  if(NIVARO_PCH)
    target_precompile_headers(${target} REUSE_FROM nivaro_pch_core)
  endif()
endfunction()

function(nivaro_unity target)
  if(NIVARO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NIVARO_UNITY_BATCH})
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      file(RELATIVE_PATH relativo ${CMAKE_SOURCE_DIR} ${source})
      if(relativo IN_LIST NIVARO_DA_SOLI)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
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
      nivaro_use_pch_core(${name})
    else()
      nivaro_use_pch(${name})
    endif()
    nivaro_unity(${name})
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
  # Unoptimised: the code under test is the libraries', optimised as the program is; test code at
  # -O2 took twice as long to compile for no gain.
  target_compile_options(test_${name} PRIVATE ${NIVARO_WARNINGS} -O0)
  nivaro_use_pch(test_${name})
  nivaro_unity(test_${name})
  # A program that links only GUI-free layers is labelled so (the sanitizer run takes them all, and
  # the screen programs too when asked).
  set(etichetta senza_schermi)
  foreach(lib ${ARGN})
    if(NOT lib MATCHES "^(platform_(vb|ini|dao|sheet)|common|data|valuation|[a-z]+_engine|nivaro_tools_lib)$")
      set(etichetta con_schermi)
    endif()
  endforeach()
  if(etichetta STREQUAL "senza_schermi")
    set_property(GLOBAL APPEND PROPERTY NIVARO_TEST_SENZA_SCHERMI test_${name})
  else()
    set_property(GLOBAL APPEND PROPERTY NIVARO_TEST_CON_SCHERMI test_${name})
  endif()
  gtest_discover_tests(test_${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NIVARO_SOURCE_DIR=${CMAKE_SOURCE_DIR}" TIMEOUT 600
    LABELS ${etichetta})
endfunction()
