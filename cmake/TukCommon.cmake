# Shared compile settings for every TUK target.
add_library(tuk_options INTERFACE)
add_library(tuk::options ALIAS tuk_options)
target_compile_options(tuk_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(TUK_WERROR)
  target_compile_options(tuk_options INTERFACE -Werror)
endif()
if(TUK_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz programs add -fsanitize=fuzzer at link.
  target_compile_options(tuk_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                                               -fno-omit-frame-pointer
                                               -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/sanitizer-ignore.txt)
  target_link_options(tuk_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(TUK_SANITIZE)
  target_compile_options(tuk_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tuk_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# tuk_layer(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
# Layers whose folder holds no sources yet are skipped.
function(tuk_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/backends/sdl/")
  if(NOT sources)
    return()
  endif()
  add_library(tuk_${name} STATIC ${sources})
  add_library(tuk::${name} ALIAS tuk_${name})
  target_include_directories(tuk_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tuk_${name} PUBLIC tuk::options ${ARGN})
endfunction()
