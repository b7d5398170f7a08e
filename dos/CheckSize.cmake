# Fails the build when a module image outgrows the memory its client gives it.
file(SIZE "${IMAGE}" size)
if(size GREATER LIMIT)
    file(REMOVE "${IMAGE}")
    message(FATAL_ERROR "${IMAGE} is ${size} bytes, more than its ${LIMIT}")
endif()
