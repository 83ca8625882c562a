#pragma once
// The cards' script and style of research/page/, which the hunt page loads as files and a
// gallery's page holds in itself; made into gallery_assets.cpp by the build.
namespace kesh::research {

extern const char* const GALLERY_CARDS_JS;
extern const char* const GALLERY_CARDS_CSS;
extern const char* const GALLERY_JS;

}  // namespace kesh::research
