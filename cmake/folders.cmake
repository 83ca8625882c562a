# The subsystem folders, from the ground up, in one list: the native build adds each of them
# (research/ and cli/ stand on them), and the web build compiles them all for the page.
set(KESH_SUBSYSTEM_FOLDERS screen help state files rules line evolve plots measure theory workbench debruijn)
