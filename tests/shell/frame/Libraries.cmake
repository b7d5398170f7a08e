# Two workstations tell each other of their changes through the network library.
add_dependencies(${program} qvnet)
