#pragma once

namespace kesh {

// The command loops: where a session can be saved from and resumed in.
enum class Place { Main, Workbench, DeBruijn };

}  // namespace kesh
