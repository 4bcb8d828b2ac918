# One static library per layer, made of every .cpp below its folder, so adding
# a file never means editing a list. A layer with no source yet is an
# INTERFACE target, so the layers above can already link it.
# PCH names the precompiled header set (see Precompiled.cmake), if any.
function(tolm_layer name dir)
  cmake_parse_arguments(ARG "" "PCH" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    tolm_strict_warnings(${name})
    if(ARG_PCH)
      tolm_precompile(${name} ${ARG_PCH})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test binary per layer, made of every .cpp in tests/<layer>/; each of
# its tests is a ctest test named Suite.Test.
# main_target is tolm_test_main (plain) or tolm_qt_test_main (QApplication).
function(tolm_layer_tests layer main_target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target tolm_${layer}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${main_target} tolm_test_support ${ARG_DEPS}
    GTest::gtest GTest::gmock)
  tolm_warnings(${target})
  if(main_target STREQUAL tolm_qt_test_main)
    tolm_precompile(${target} TESTS)
  else()
    tolm_precompile(${target} PLAIN_TESTS)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLM_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
               TIMEOUT 300)
endfunction()
