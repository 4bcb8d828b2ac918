# Warnings for our own targets (third-party headers come in as system includes).
function(tolm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
endfunction()

# The application's own code (src/): with TOLM_WERROR a warning fails the build.
function(tolm_strict_warnings target)
  tolm_warnings(${target})
  if(TOLM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
