# Fails, naming them, when folders of src/ are missing from the architecture
# guide: each must appear there as `src/<folder>` (in backticks).
#   cmake -DSRC=<src folder> -DGUIDE=<docs/ARCHITECTURE.md> -P GuideFolders.cmake
file(READ ${GUIDE} guide)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(missing "")
foreach(entry ${entries})
  if(IS_DIRECTORY ${SRC}/${entry})
    string(FIND "${guide}" "`src/${entry}`" at)
    if(at EQUAL -1)
      list(APPEND missing "src/${entry}")
    endif()
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " names)
  message(FATAL_ERROR "docs/ARCHITECTURE.md does not list these folders: ${names}")
endif()
