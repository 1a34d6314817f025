# Sources of a library compiled a few to a unit: each of its files pulls in
# much the same standard headers and instantiates much the same templates
# (shared pointers, functions, variants, strings), and compiling them once per
# batch instead of once per file takes about a third of the compile time.
# A batch is one translation unit, so names private to a file (an anonymous
# namespace, a static function) must differ within its library; a file that
# cannot share a unit is marked SKIP_UNITY_BUILD_INCLUSION beside its library.
# A type private to a file is no longer in the unit's main file, which GCC
# would flag for every class that holds one; and clang, seeing all of a class's
# members in one unit, flags a field none of them reads (AdMobBanner's size),
# which it does not when the files compile apart.
# MARBEK_UNITY=OFF compiles every file on its own (to find a file that leans
# on another's includes, or to bisect a miscompile).
option(MARBEK_UNITY "Compile the libraries' sources in batches" ON)
function(marbek_unity name)
  if(MARBEK_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>
      $<$<CXX_COMPILER_ID:Clang>:-Wno-unused-private-field>)
  endif()
endfunction()

# marbek_library(NAME DIR DEPS...): a static library of every .cpp under DIR
# (an interface library passing DEPS on while DIR has no source yet).
function(marbek_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    marbek_unity(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

# marbek_tests(NAME DIR DEPS... [COST SECONDS]): one GoogleTest program of every
# .cpp under DIR, registered with CTest test by test, run in a fixed time zone.
# COST is about how long each of its tests runs, for programs whose tests run
# far longer than most (the real program's runs on the wall clock): CTest
# starts those first when it has no times of an earlier run, as on a fresh
# checkout, instead of last in a tail of their own.
function(marbek_tests name dir)
  cmake_parse_arguments(T "" "COST" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main Threads::Threads)
  # GoogleTest's assertion macros expand to if/else: an assertion as the body
  # of a plain if is fine, and not worth a warning.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  # A test file is mostly assertion macros, whose code generation at -O2 -g is
  # most of its compile time; the code under test lives in the libraries, which
  # keep the build's optimisation. Line tables still give readable backtraces.
  # At -O1 GCC 12 inlines std::variant and std::vector moves just far enough to
  # warn falsely inside libstdc++ (maybe-uninitialized, stringop-overflow);
  # clang knows neither option, and would warn of them.
  target_compile_options(${name} PRIVATE
    "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1;-g1;$<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized;-Wno-stringop-overflow>>")
  # Test files of one folder compiled a few to a unit, so the gtest and
  # standard headers are parsed once per batch instead of once per file.
  # Names private to a test file must therefore differ within its folder; and
  # a fixture in an anonymous namespace is no longer in the unit's main file,
  # which GCC would flag for every test built on it.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # The test environment is set through a launcher (env), because a list of
  # variables handed to the ENVIRONMENT property is split apart on its way to CTest.
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "env;TZ=CST-8;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;MARBEK_ASSETS=${MARBEK_ASSET_DIR}")
  # Each test carries its program's name as a label, so that a build of a
  # few programs (make tsan) runs just theirs.
  set(cost)
  if(T_COST)
    set(cost COST ${T_COST})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES LABELS ${name} ${cost})
endfunction()

# marbek_bench(NAME SOURCES... LIBS ...): a Google Benchmark program.
function(marbek_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  # Each benchmark is run once, briefly, with the tests: one that can no
  # longer set up its world fails there instead of printing "not measured".
  # Its figures are not looked at.
  add_test(NAME bench.${name}.runs COMMAND ${name} --benchmark_min_time=0.001)
endfunction()
