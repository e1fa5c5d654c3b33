# Every engine module and game folder is a static library that registers its types from static
# initialisers; executables link the modules they need whole so those initialisers are never
# dropped.
#
# Layers are held by the include path. The repository root is on no include path: a module sees
# its own headers, the public headers of the modules it names, and nothing else. Each module's
# public headers are linked into a folder of the build tree under their usual spelling
# ("engine/<module>/X.h", "game/<folder>/X.h"); its detail/ headers go into a second folder that
# only the module itself sees. Including a header of a module that is not named fails to build.
set_property(GLOBAL PROPERTY HALVEX_MODULES "")

# Links the headers matching GLOB below SRC into OUT/REL, afresh. CONFIGURE_DEPENDS makes a
# build re-run the configuration when a header is added or removed.
function(_halvex_header_links out rel src glob)
  file(REMOVE_RECURSE ${out})
  file(GLOB headers CONFIGURE_DEPENDS ${src}/${glob})
  foreach(h IN LISTS headers)
    get_filename_component(n ${h} NAME)
    file(MAKE_DIRECTORY ${out}/${rel})
    file(CREATE_LINK ${h} ${out}/${rel}/${n} SYMBOLIC)
  endforeach()
endfunction()

# halvex_module(NAME SOURCES... [DEPS libs...] [PRIVATE_DEPS libs...]) : the library of the
# current folder. DEPS are what its public headers use (passed on to whoever uses it),
# PRIVATE_DEPS what only its sources use. halvex_* names are modules of this project; anything
# else is an outside library.
function(halvex_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(public ${PROJECT_BINARY_DIR}/include/${name})
  set(private ${PROJECT_BINARY_DIR}/include-private/${name})
  _halvex_header_links(${public} ${rel} ${CMAKE_CURRENT_SOURCE_DIR} "*.h")
  _halvex_header_links(${private} ${rel}/detail ${CMAKE_CURRENT_SOURCE_DIR}/detail "*.h")

  # The module's headers as a usage requirement of their own, so that modules can use each
  # other's headers (cycles included) without linking each other: the link is the executable's.
  add_library(${name}_headers INTERFACE)
  target_include_directories(${name}_headers INTERFACE ${public})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${private})
  target_link_libraries(${name} PUBLIC ${name}_headers)
  set(modules "")
  foreach(dep IN LISTS M_DEPS)
    if(dep MATCHES "^halvex_")
      target_link_libraries(${name}_headers INTERFACE ${dep}_headers)
      list(APPEND modules ${dep})
    else()
      target_link_libraries(${name}_headers INTERFACE ${dep})
    endif()
  endforeach()
  foreach(dep IN LISTS M_PRIVATE_DEPS)
    if(dep MATCHES "^halvex_")
      target_link_libraries(${name} PRIVATE ${dep}_headers)
      list(APPEND modules ${dep})
    else()
      target_link_libraries(${name} PRIVATE ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY HALVEX_DEPS_${name} ${modules})
  set_property(GLOBAL APPEND PROPERTY HALVEX_MODULES ${name})
endfunction()

# halvex_module_internals(TARGET MODULE) : lets TARGET (a module's own benchmark or test) see
# MODULE's detail/ headers.
function(halvex_module_internals target module)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/include-private/${module})
endfunction()

# halvex_uses(TARGET PUBLIC|PRIVATE MODULES...) : TARGET, which is no module (the front end, a
# tool), compiles against the public headers of MODULES; whoever links it links the modules.
function(halvex_uses target scope)
  foreach(m IN LISTS ARGN)
    target_link_libraries(${target} ${scope} ${m}_headers)
  endforeach()
endfunction()

# Links MODULES and every module they use, directly or not, whole into TARGET.
function(halvex_link target)
  set(todo ${ARGN})
  set(done "")
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST done)
      continue()
    endif()
    list(APPEND done ${m})
    get_property(deps GLOBAL PROPERTY HALVEX_DEPS_${m})
    list(APPEND todo ${deps})
  endwhile()
  foreach(m IN LISTS done)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
  endforeach()
endfunction()

# Links every registered module, whole, into TARGET.
function(halvex_link_all target)
  get_property(mods GLOBAL PROPERTY HALVEX_MODULES)
  halvex_link(${target} ${mods})
endfunction()

# The test sources include their shared fixtures as "tests/<layer>/<folder>/X.h".
set(HALVEX_TEST_INCLUDE ${PROJECT_BINARY_DIR}/include-tests)
file(REMOVE_RECURSE ${HALVEX_TEST_INCLUDE})
file(MAKE_DIRECTORY ${HALVEX_TEST_INCLUDE})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${HALVEX_TEST_INCLUDE}/tests SYMBOLIC)

# halvex_test(NAME SOURCES... [MODULES modules...]) : one GoogleTest executable linked with
# MODULES and what they use. By default an engine test links the module of its folder
# (tests/engine/core: halvex_core), so engine tests link no game code; any other test links every
# module, as the game does, since the shipped scenes it loads name behaviours of every folder.
function(halvex_test name)
  cmake_parse_arguments(T "" "" "MODULES" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT T_MODULES AND rel MATCHES "^engine/([^/]+)")
    set(T_MODULES halvex_${CMAKE_MATCH_1})
  elseif(NOT T_MODULES)
    get_property(T_MODULES GLOBAL PROPERTY HALVEX_MODULES)
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  halvex_link(${name} ${T_MODULES})
  target_include_directories(${name} PRIVATE ${HALVEX_TEST_INCLUDE})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "HALVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# halvex_bench(NAME SOURCES...) : one Google Benchmark executable, linked with every module; it
# may share the tests' fixtures.
function(halvex_bench name)
  add_executable(${name} ${ARGN})
  halvex_link_all(${name})
  target_include_directories(${name} PRIVATE ${HALVEX_TEST_INCLUDE})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()
