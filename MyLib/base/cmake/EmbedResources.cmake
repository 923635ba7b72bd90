# tovarel_embed_resources(<target> NAME <resource name> FILE <path> [NAME ... FILE ...])
# Compiles the files in as byte arrays registered under their names (LoadResourceStream and
# friends in base/core/Resources.h). A library target passes the data on to every program that
# links it, so the registration is never dropped by the linker.
set(TOVAREL_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourceFile.cmake CACHE INTERNAL "")

function(tovarel_embed_resources target)
  set(args ${ARGN})
  list(LENGTH args n)
  set(generated)
  set(i 0)
  while(i LESS n)
    list(GET args ${i} kw1)
    math(EXPR j "${i} + 1")
    list(GET args ${j} name)
    math(EXPR k "${i} + 2")
    list(GET args ${k} kw2)
    math(EXPR l "${i} + 3")
    list(GET args ${l} file)
    if(NOT kw1 STREQUAL "NAME" OR NOT kw2 STREQUAL "FILE")
      message(FATAL_ERROR "tovarel_embed_resources: expected NAME <name> FILE <path>")
    endif()
    get_filename_component(file ${file} ABSOLUTE)
    string(MAKE_C_IDENTIFIER "${target}_${name}" ident)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/rsc/${ident}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DNAME=${name} -DIDENT=${ident}
              -P ${TOVAREL_EMBED_SCRIPT}
      DEPENDS ${file} ${TOVAREL_EMBED_SCRIPT}
      COMMENT "Embedding resource ${name}")
    list(APPEND generated ${out})
    math(EXPR i "${i} + 4")
  endwhile()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${generated})
  else()
    # The objects go on the link line of every program that links the library, never into an
    # archive the linker could skip.
    add_library(${target}_rsc OBJECT ${generated})
    target_link_libraries(${target}_rsc PRIVATE tovarel_base)
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_rsc>)
    add_dependencies(${target} ${target}_rsc)
  endif()
endfunction()
