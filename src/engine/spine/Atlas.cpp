/*
 * Reads a text atlas into pages and named regions and works out the texture coordinates of each
 * region. Loading from a file fetches the text and passes it on to createFromText, which runs
 * parse, loadPages and computeUvs in that order: loading needs the parsed page names, and the
 * coordinates need page sizes that may come from the loaded picture. If parsing or loading fails,
 * the reason goes through report and the caller gets null.
 */
#include "engine/spine/Atlas.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <charconv>

namespace engine {
namespace {

// Also strips '\r', so text with Windows line ends reads the same. A string of nothing but blanks
// comes back empty, which parse takes as the end of a page.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Returns at least one entry even for empty input, which is why parse can read values[0]
// unchecked. Empty pieces are kept: "1,,2" gives "1", "" and "2".
std::vector<std::string> splitValues(const std::string& s) {
    std::vector<std::string> values;
    std::size_t start = 0;
    while (true) {
        const auto comma = s.find(',', start);
        values.push_back(
            trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) {
            return values;
        }
        start = comma + 1;
    }
}

// Reads `count` integers of a "key: a, b, ..." entry into `out`.
bool readInts(const std::vector<std::string>& values, std::size_t count, int* out) {
    // Too few values fail before anything is written; extra ones are ignored.
    if (values.size() < count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& v = values[i];
        const auto result = std::from_chars(v.data(), v.data() + v.size(), out[i]);
        // The whole piece has to be a number that fits an int: "12px" stops at 'p' and fails, and
        // so does an empty piece. Values read before the bad one stay in `out`.
        if (result.ec != std::errc() || result.ptr != v.data() + v.size()) {
            return false;
        }
    }
    return true;
}

// A caller that passes `error` gets the text and nothing is logged here; otherwise it goes to the
// log.
void report(const std::string& problem, std::string* error) {
    if (error) {
        *error = problem;
    } else {
        Log::warning("%s", problem.c_str());
    }
}

// Keeps the trailing slash because loadPages joins folder and page name directly: "ui/hero.atlas"
// gives "ui/".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

RefPtr<Atlas> Atlas::createFromFile(const std::string& path, std::string* error) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        report("atlas not found or empty: " + path, error);
        return nullptr;
    }
    return createFromText(text, folderOf(path), path, error);
}

RefPtr<Atlas> Atlas::createFromText(const std::string& text, const std::string& folder,
                                    const std::string& source, std::string* error) {
    // Owned from here on, so the early returns below release a partly filled atlas.
    RefPtr<Atlas> atlas(new Atlas());
    std::string why;
    if (!atlas->parse(text, why)) {
        report("cannot read atlas " + source + ": " + why, error);
        return nullptr;
    }
    if (!atlas->loadPages(folder, source, why)) {
        report("atlas " + source + ": " + why, error);
        return nullptr;
    }
    atlas->computeUvs();
    return atlas;
}

// Searches in file order, so the first of several regions with the same name wins. The pointer
// leads into m_regions and must not outlive the atlas.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : m_regions) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

bool Atlas::parse(const std::string& text, std::string& error) {
    // A blank line ends a page; a line without ':' opens a page when none is open, else a
    // region of the open page; "key: values" lines belong to whatever was opened last.
    bool pageOpen = false;
    bool regionOpen = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // Without a final newline, `end` becomes the text size and `start` goes one past it, which
    // ends the loop. With one, a last empty line is read, which merely closes the page.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };

        if (line.empty()) {
            pageOpen = false;
            regionOpen = false;
            continue;
        }
        const auto colon = line.find(':');
        // For example, "hero.png" after a blank line opens a page, "size: 64, 32" then sets that
        // page's size, "head" opens a region, and "bounds: 2, 4, 10, 20" fills that region.
        if (colon == std::string::npos) {
            if (!pageOpen) {
                m_pages.push_back(AtlasPage{});
                m_pages.back().name = line;
                pageOpen = true;
            } else {
                m_regions.push_back(AtlasRegion{});
                m_regions.back().name = line;
                // Stored as an index because m_pages may still grow and move its elements.
                m_regions.back().page = m_pages.size() - 1;
                regionOpen = true;
            }
            continue;
        }
        if (!pageOpen) {
            return fail("\"" + line + "\" outside a page");
        }
        const std::string key = trim(line.substr(0, colon));
        const std::vector<std::string> values = splitValues(line.substr(colon + 1));
        // Zeroed because the region branches below copy from it before `ok` is checked.
        int n[4] = {};

        if (!regionOpen) {
            AtlasPage& page = m_pages.back();
            if (key == "size") {
                // Zero is refused because computeUvs divides by the page size. A page with no size
                // entry is filled in by loadPages.
                if (!readInts(values, 2, n) || n[0] <= 0 || n[1] <= 0) {
                    return fail("bad page size");
                }
                page.width = n[0];
                page.height = n[1];
            } else if (key == "pma") {
                page.premultipliedAlpha = values[0] == "true";
            }
            // "format", "filter", "repeat" and "scale" do not change how we draw.
            continue;
        }

        AtlasRegion& region = m_regions.back();
        bool ok = true;
        // "bounds" sets the same fields as "xy" and "size" together, and "offsets" the same as
        // "offset" and "orig", so both spellings end in the same region.
        if (key == "bounds") {
            ok = readInts(values, 4, n);
            region.x = n[0];
            region.y = n[1];
            region.width = n[2];
            region.height = n[3];
        } else if (key == "offsets") {
            ok = readInts(values, 4, n);
            region.offsetX = n[0];
            region.offsetY = n[1];
            region.originalWidth = n[2];
            region.originalHeight = n[3];
        } else if (key == "xy") {
            ok = readInts(values, 2, n);
            region.x = n[0];
            region.y = n[1];
        } else if (key == "size") {
            ok = readInts(values, 2, n);
            region.width = n[0];
            region.height = n[1];
        } else if (key == "orig") {
            ok = readInts(values, 2, n);
            region.originalWidth = n[0];
            region.originalHeight = n[1];
        } else if (key == "offset") {
            ok = readInts(values, 2, n);
            region.offsetX = n[0];
            region.offsetY = n[1];
        } else if (key == "rotate") {
            const std::string& v = values[0];
            if (v == "true" || v == "90") {
                region.rotated = true;
            } else if (v == "false" || v == "0") {
                region.rotated = false;
            } else {
                return fail("unsupported rotate: " + v);
            }
        } else if (key == "index") {
            // Checked to be a number, but the value is not kept.
            ok = readInts(values, 1, n);
        }
        // Other keys ("split", "pad", custom values) do not change how a region attachment draws.
        if (!ok || region.width < 0 || region.height < 0) {
            return fail("bad value for \"" + key + "\"");
        }
    }
    // Runs after the whole text is read, since a region's entries may come in any order. A region
    // of 10 by 20 without a usable original size is taken as untrimmed, so its original size
    // becomes 10 by 20; one bad side replaces both.
    for (AtlasRegion& r : m_regions) {
        if (r.originalWidth <= 0 || r.originalHeight <= 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
    }
    if (m_pages.empty()) {
        error = "no page";
        return false;
    }
    return true;
}

bool Atlas::loadPages(const std::string& folder, const std::string& source, std::string& error) {
    FileUtils* files = FileUtils::getInstance();
    for (AtlasPage& page : m_pages) {
        const std::string path = folder + page.name;
        // Checked first so that a missing page gives one line, naming the atlas.
        if (!files->isFileExist(path)) {
            error = "page picture not found: " + path;
            return false;
        }
        Texture* texture = TextureCache::getInstance()->addImage(path);
        if (!texture) {
            error = "page picture does not load: " + path;
            return false;
        }
        page.texture = texture;
        // Has to happen before computeUvs, which would otherwise divide by zero for a page whose
        // text gave no size.
        if (page.width <= 0 || page.height <= 0) {
            page.width = texture->getPixelsWide();
            page.height = texture->getPixelsHigh();
        }
    }
    // A separate pass, so these warnings appear only once every page has loaded.
    for (const AtlasPage& page : m_pages) {
        if (page.premultipliedAlpha) {
            Log::warning("unsupported premultiplied alpha of page %s in %s (drawn as straight alpha)",
                         page.name.c_str(), source.c_str());
        }
    }
    return true;
}

void Atlas::computeUvs() {
    for (AtlasRegion& r : m_regions) {
        const AtlasPage& page = m_pages[r.page];
        const float pw = static_cast<float>(page.width);
        const float ph = static_cast<float>(page.height);
        // The page rectangle the region covers (turned regions swap their sides).
        const int coveredW = r.rotated ? r.height : r.width;
        const int coveredH = r.rotated ? r.width : r.height;
        // Worked through for a turned 10 by 20 region at (2, 4) on a 64 by 32 page: it covers 20
        // by 10, so u runs from 2/64 to 22/64 and v from 4/32 to 14/32.
        const float u = r.x / pw, v = r.y / ph;
        const float u2 = (r.x + coveredW) / pw, v2 = (r.y + coveredH) / ph;
        if (r.rotated) {
            // Turned counter-clockwise: the picture's top edge runs up the left side of the rectangle.
            r.uvs[0] = {u2, v2};
            r.uvs[1] = {u2, v};
            r.uvs[2] = {u, v};
            r.uvs[3] = {u, v2};
        } else {
            // Corners go bottom-left, bottom-right, top-right, top-left. v grows downwards in the
            // picture, so v2 is the bottom edge.
            r.uvs[0] = {u, v2};
            r.uvs[1] = {u2, v2};
            r.uvs[2] = {u2, v};
            r.uvs[3] = {u, v};
        }
        Texture* texture = page.texture.get();
        // The rectangle passed on is in the atlas text's page units, which match picture pixels
        // only when both sizes agree. The coordinates above are ratios and hold for a picture of
        // another size too.
        if (texture && texture->getPixelsWide() == page.width && texture->getPixelsHigh() == page.height) {
            r.oneColourPart = texture->watchForOneColour(r.x, r.y, coveredW, coveredH);
        }
    }
}

} // namespace engine
