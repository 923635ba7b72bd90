# What makes a cold build cheaper on a small machine; each can be turned off on the command line.

# lld links the large test programs in a fraction of the time of the default linker.
option(TOVAREL_LLD "Link with lld where the compiler can use it" ON)
if(TOVAREL_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TOVAREL_HAVE_LLD)
  if(TOVAREL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Unity builds: each target's sources are compiled in batches, so the headers and the templates they
# share are parsed and optimised once a batch instead of once a source. A source whose file-local
# names clash with another's sets SKIP_UNITY_BUILD_INCLUSION; a target can set UNITY_BUILD OFF.
option(TOVAREL_UNITY "Compile each target's sources in batches" ON)
if(TOVAREL_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  if(NOT CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  endif()
endif()

# Sources compiled on their own in a unity build (paths from the top of the tree): their file-local
# names clash with those of a neighbour in its batch. Generated sources (embedded data) always are.
set(TOVAREL_UNITY_APART
    ASCompiler/tests/CompileDriverTest.cpp
    MyLib/controls/core/SkinStrips.cpp
    MyLib/imaging/core/Resample.cpp
    MyLib/imaging/core/SkinSlice.cpp
    MyLib/picturelist/core/PictDocument.cpp
    MyLib/picturelist/tests/MendsTest.cpp
    MyLib/picturelist/tests/PictDocumentTest.cpp
    MyLib/picturelist/tests/PictSortTest.cpp
    MyLib/picturelist/tests/ThumbSheetTest.cpp
    MyLib/pictureview/qt/NeoPBase.cpp
    gallery/GalleryControls.cpp
    gallery/GalleryStage.cpp
    platform/vcl/ComCtrls.cpp
    platform/vcl/tests/ExtraControlsTest.cpp
)

function(tovarel_keep_apart_in_unity)
  if(NOT TOVAREL_UNITY)
    return()
  endif()
  tovarel_compiled_targets(targets)
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(s IN LISTS sources)
      if(s MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE full)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${full} generated)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${full})
      if(generated OR rel IN_LIST TOVAREL_UNITY_APART)
        set_source_files_properties(${s} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# Line tables, not full debug information, in the optimised build: a backtrace still names function,
# file and line, and a compile takes a fifth less time for an object a sixth of the size (which the
# linker then reads). TOVAREL_FULL_DEBUG_INFO brings the variables and types back for a debugger.
option(TOVAREL_FULL_DEBUG_INFO "Full debug information (-g) in RelWithDebInfo builds" OFF)
if(NOT TOVAREL_FULL_DEBUG_INFO)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
           "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()
