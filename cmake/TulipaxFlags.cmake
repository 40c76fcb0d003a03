# Compile flags shared by every Tulipax target.
add_library(tulipax_flags INTERFACE)
target_compile_definitions(tulipax_flags INTERFACE
    QT_NO_CONTEXTLESS_CONNECT
    QT_USE_QSTRINGBUILDER)
target_compile_options(tulipax_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(TULIPAX_WERROR)
    target_compile_options(tulipax_flags INTERFACE -Werror)
endif()
if(TULIPAX_FUZZ)
    target_compile_options(tulipax_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -g)
    target_link_options(tulipax_flags INTERFACE -fsanitize=address,undefined)
endif()

# tulipax_library(NAME DIR LIBS...) builds every .cpp of DIR (not recursing) into a static library.
function(tulipax_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC tulipax_flags ${ARG_LIBS})
endfunction()
