# Every engine and game module is a static library that registers its types from static
# initialisers. Executables link the modules whole so those initialisers are never dropped.
set_property(GLOBAL PROPERTY HALVEX_MODULES "")

# halvex_module(NAME SOURCES... [DEPS libs...]) : one library per folder, headers included as
# "engine/<module>/X.h" or "game/<folder>/X.h" from the repository root.
function(halvex_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # Modules of this project are linked whole into every executable (halvex_link_all), so a
  # module names only its outside libraries here; naming a sibling module would link it twice.
  foreach(dep IN LISTS M_DEPS)
    if(NOT dep MATCHES "^halvex_")
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY HALVEX_MODULES ${name})
endfunction()

# Links every registered module, whole, into TARGET.
function(halvex_link_all target)
  get_property(mods GLOBAL PROPERTY HALVEX_MODULES)
  foreach(m IN LISTS mods)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
  endforeach()
endfunction()

# halvex_test(NAME SOURCES...) : one GoogleTest executable, linked with every module.
function(halvex_test name)
  add_executable(${name} ${ARGN})
  halvex_link_all(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "HALVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# halvex_bench(NAME SOURCES...) : one Google Benchmark executable, linked with every module.
function(halvex_bench name)
  add_executable(${name} ${ARGN})
  halvex_link_all(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()
