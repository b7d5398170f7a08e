# System User Setup names the network library's directory service.
add_dependencies(${program} qvnet)
