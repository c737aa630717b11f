#pragma once
// A texture atlas in the libgdx text format that skeleton files come with: pages (picture files
// beside the atlas) and the named regions packed into them. Both layouts of region keys are read:
// the current one ("bounds:", "offsets:", "rotate: 90") and the legacy one ("xy:", "size:",
// "orig:", "offset:", "rotate: true"). Pages load through the TextureCache; the atlas keeps its
// own reference to each page texture.

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string name; // the file name as written in the atlas
    RefPtr<Texture> texture;
    int width = 0; // "size:", else the picture's own size
    int height = 0;
    bool premultipliedAlpha = false;
};

struct AtlasRegion {
    std::string name;
    std::size_t page = 0;
    // Top-left corner in the page, in pixels with y down.
    int x = 0;
    int y = 0;
    // The packed picture's own size (before any turn in the page).
    int width = 0;
    int height = 0;
    // Where the packed part sits inside the original picture: offset from its bottom-left
    // corner, and the original size (whitespace stripped by the packer).
    int offsetX = 0;
    int offsetY = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    // Stored turned 90 degrees counter-clockwise: it covers height x width pixels of the page.
    bool rotated = false;
    // Texture coordinates of the picture's corners: bottom-left, bottom-right, top-right, top-left.
    Vec2 uvs[4];
    // The page texture's watch on this region for a single colour (Texture::getOneColour), or -1
    // when the page's stated size is not the picture's.
    int oneColourPart = -1;
};

class Atlas : public Ref {
public:
    // Reads the atlas file and loads its pages from the atlas's folder. Null when the file is
    // missing or malformed or a page picture does not load: the reason goes to `error` when
    // given, else to the log (one line).
    static RefPtr<Atlas> createFromFile(const std::string& path, std::string* error = nullptr);
    // The same from atlas text; pages are looked up as `folder` + page name. `source` names the
    // atlas in messages.
    static RefPtr<Atlas> createFromText(const std::string& text, const std::string& folder,
                                        const std::string& source, std::string* error = nullptr);

    // The first region of that name, or null.
    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<AtlasPage>& getPages() const { return m_pages; }
    const std::vector<AtlasRegion>& getRegions() const { return m_regions; }

    Atlas() = default;

private:
    // Fills m_pages / m_regions; on failure returns false with the reason in `error`.
    bool parse(const std::string& text, std::string& error);
    bool loadPages(const std::string& folder, const std::string& source, std::string& error);
    void computeUvs();

    std::vector<AtlasPage> m_pages;
    std::vector<AtlasRegion> m_regions;
};

} // namespace engine
