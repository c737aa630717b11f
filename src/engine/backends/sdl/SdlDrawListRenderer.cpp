#include "engine/backends/sdl/SdlDrawListRenderer.h"

#include "engine/backends/sdl/OpaqueCover.h"
#include "engine/base/Log.h"
#include "engine/core/DesignFit.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace engine {
namespace {
// A design rectangle (y up) as window pixels, cut to the design area so nothing reaches the bars.
SDL_Rect toPixels(const Rect& clip, const DesignFit& fit) {
    const Rect inside = clip.intersection(Rect(Vec2(), fit.designSize));
    const Vec2 topLeft = fit.toWindow(Vec2(inside.getMinX(), inside.getMaxY()));
    const Vec2 bottomRight = fit.toWindow(Vec2(inside.getMaxX(), inside.getMinY()));
    const long left = std::lround(topLeft.x);
    const long right = std::lround(bottomRight.x);
    const long top = std::lround(topLeft.y);
    const long bottom = std::lround(bottomRight.y);
    SDL_Rect r;
    r.x = static_cast<int>(left);
    r.y = static_cast<int>(top);
    r.w = static_cast<int>(right > left ? right - left : 0);
    r.h = static_cast<int>(bottom > top ? bottom - top : 0);
    return r;
}

// The blend modes the lists use, each warmed up with a solid colour. Textured states are not:
// the splash and the title draw pictures in each mode the game uses long before play, while a
// driver that has not built a textured state before takes about 50 ms for it (measured with
// llvmpipe), more than a frame, whereas a solid one takes a few milliseconds.
constexpr BlendMode kBlendModes[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::None};
} // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {}

SdlDrawListRenderer::~SdlDrawListRenderer() {
    releaseTextures();
}

std::size_t SdlDrawListRenderer::getColdDrawStates() const {
    return m_warmUp ? std::size(kBlendModes) - m_warmedStates : 0;
}

void SdlDrawListRenderer::warmUpNext(const SDL_Rect& area) {
    const BlendMode blend = kBlendModes[m_warmedStates++];
    SDL_SetRenderDrawBlendMode(m_renderer, toSdlBlendMode(blend));
    // Opaque black where nothing blends, else nothing at all: the clear's black either way.
    const Uint8 alpha = blend == BlendMode::None ? 255 : 0;
    const float x = static_cast<float>(area.x);
    const float y = static_cast<float>(area.y);
    SDL_Vertex pixel[3] = {};
    pixel[0].position = {x, y};
    pixel[1].position = {x + 2.f, y};
    pixel[2].position = {x, y + 2.f};
    for (SDL_Vertex& v : pixel) {
        v.color = {0, 0, 0, alpha};
    }
    SDL_RenderGeometry(m_renderer, nullptr, pixel, 3, nullptr, 0);
}

void SdlDrawListRenderer::releaseTextures() {
    for (auto& [id, entry] : m_textures) {
        if (entry.plain.texture) {
            SDL_DestroyTexture(entry.plain.texture);
        }
        if (entry.grey.texture) {
            SDL_DestroyTexture(entry.grey.texture);
        }
    }
    m_textures.clear();
}

SDL_BlendMode SdlDrawListRenderer::toSdlBlendMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

std::vector<std::uint8_t> SdlDrawListRenderer::greyscalePixels(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> grey(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Weights 77, 150, 29 out of 256: white stays 255.
        const unsigned luma = (rgba[i] * 77u + rgba[i + 1] * 150u + rgba[i + 2] * 29u + 128u) >> 8;
        const auto y = static_cast<std::uint8_t>(luma > 255u ? 255u : luma);
        grey[i] = y;
        grey[i + 1] = y;
        grey[i + 2] = y;
        grey[i + 3] = rgba[i + 3];
    }
    return grey;
}

bool SdlDrawListRenderer::isOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false; // most pictures with alpha show it in their first row
        }
    }
    return true;
}

BlendMode SdlDrawListRenderer::blendToSubmit(BlendMode blend, bool pictureOpaque, const DrawVertex* first,
                                             const DrawVertex* last) {
    if (blend != BlendMode::Alpha || !pictureOpaque) {
        return blend;
    }
    const bool opaque = std::all_of(first, last, [](const DrawVertex& v) { return v.color.a == 255; });
    return opaque ? BlendMode::None : blend;
}

bool SdlDrawListRenderer::upload(Upload& slot, const Texture& source,
                                 const std::vector<std::uint8_t>& pixels) {
    const int w = source.getPixelsWide();
    const int h = source.getPixelsHigh();
    if (pixels.size() != static_cast<std::size_t>(w) * h * 4) {
        return false; // a picture whose file did not decode (the texture logged it)
    }
    if (slot.texture && (slot.width != w || slot.height != h)) {
        SDL_DestroyTexture(slot.texture);
        slot.texture = nullptr;
    }
    if (!slot.texture) {
        slot.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!slot.texture) {
            Log::warning("cannot create an SDL texture for %s (%dx%d): %s", source.getName().c_str(), w, h,
                         SDL_GetError());
            return false;
        }
        slot.width = w;
        slot.height = h;
    }
    if (SDL_UpdateTexture(slot.texture, nullptr, pixels.data(), w * 4) != 0) {
        Log::warning("cannot upload texture %s: %s", source.getName().c_str(), SDL_GetError());
        return false;
    }
    slot.version = source.getVersion();
    slot.opaque = isOpaque(pixels);
    ++m_uploadCount;
    return true;
}

const SdlDrawListRenderer::Upload* SdlDrawListRenderer::textureFor(const Texture* texture,
                                                                   DrawEffect effect) {
    if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        return nullptr;
    }
    Entry& entry = m_textures[texture->getId()];
    if (!entry.source) {
        // Draw lists point at textures without owning them; the cache holds a reference so an
        // entry can tell when the texture is no longer used anywhere else.
        entry.source = const_cast<Texture*>(texture);
    }
    const bool grey = effect == DrawEffect::Greyscale;
    Upload& slot = grey ? entry.grey : entry.plain;
    if (!slot.texture || slot.version != texture->getVersion()) {
        const bool ok = grey ? upload(slot, *texture, greyscalePixels(texture->getPixels()))
                             : upload(slot, *texture, texture->getPixels());
        if (!ok) {
            return nullptr;
        }
        // The GPU has the picture now; a picture from a file can decode again if needed.
        entry.source->releasePixels();
    }
    return &slot;
}

void SdlDrawListRenderer::dropUnusedTextures() {
    std::erase_if(m_textures, [](const auto& item) {
        const Entry& entry = item.second;
        if (entry.source && entry.source->getReferenceCount() > 1) {
            return false;
        }
        if (entry.plain.texture) {
            SDL_DestroyTexture(entry.plain.texture);
        }
        if (entry.grey.texture) {
            SDL_DestroyTexture(entry.grey.texture);
        }
        return true;
    });
}

void SdlDrawListRenderer::uploadAhead() {
    Texture* next = nullptr;
    if (TextureCache* cache = TextureCache::getInstanceIfExists()) {
        cache->forEachTexture([this, &next](Texture* texture) {
            // Only a picture that can decode again gives its pixels up; a made one keeps them anyway.
            if (next || !texture->hasDecodedPixels() || texture->getEncodedBytes().empty()) {
                return;
            }
            if (!isUploaded(*texture)) {
                next = texture;
            }
        });
    }
    if (!next) {
        if (const GlyphCache* glyphs = GlyphCache::getInstanceIfExists()) {
            for (const RefPtr<Texture>& page : glyphs->getPages()) {
                if (!isUploaded(*page)) {
                    next = page.get();
                    break;
                }
            }
        }
    }
    if (next) {
        (void)textureFor(next, DrawEffect::None);
    }
}

bool SdlDrawListRenderer::isUploaded(const Texture& texture) const {
    const auto it = m_textures.find(texture.getId());
    return it != m_textures.end() && it->second.plain.texture && it->second.plain.version == texture.getVersion();
}

void SdlDrawListRenderer::findCover(Submit& submit, const SDL_Vertex* vertices, const DrawVertex* source) {
    // Without blending every quad replaces what lies under it; with alpha blending, a quad of
    // an opaque picture (or a solid colour) under vertices of full alpha does too. Quads are six
    // indices each, as DrawList adds them; the largest box among them is the command's cover.
    const bool replaces = submit.blend == BlendMode::None;
    const bool opaqueAtFullAlpha =
        submit.blend == BlendMode::Alpha && (!submit.uploaded || submit.uploaded->opaque);
    if ((!replaces && !opaqueAtFullAlpha) || submit.count % 6 != 0) {
        return;
    }
    long largest = 0;
    for (int q = 0; q < submit.count; q += 6) {
        const int* quad = submit.first + q;
        if (!replaces && !std::all_of(quad, quad + 6, [source](int i) { return source[i].color.a == 255; })) {
            continue;
        }
        if (const std::optional<SDL_Rect> covered = coveredPixels(vertices, quad, submit.clip)) {
            const long area = static_cast<long>(covered->w) * covered->h;
            if (area > largest) {
                largest = area;
                submit.covers = true;
                submit.covered = *covered;
            }
        }
    }
}

void SdlDrawListRenderer::trimHiddenParts(const SDL_Vertex* vertices) {
    for (std::size_t i = 0; i + 1 < m_submits.size(); ++i) {
        Submit& under = m_submits[i];
        bool touchedKnown = false;
        for (std::size_t j = i + 1; j < m_submits.size() && under.clip.w > 0 && under.clip.h > 0; ++j) {
            if (!m_submits[j].covers) {
                continue;
            }
            if (!touchedKnown) {
                // Cut to what the command can reach first, so a cover that spans its pictures
                // (not its whole clip) can hide a band of them.
                under.clip = touchedPixels(vertices + under.low, under.high - under.low + 1, under.clip);
                touchedKnown = true;
            }
            under.clip = uncovered(under.clip, m_submits[j].covered);
        }
    }
}

bool SdlDrawListRenderer::render(const DrawList& list, Size designSize) {
    int outW = 0, outH = 0;
    if (!m_renderer || designSize.isEmpty() || SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0 ||
        outW <= 0 || outH <= 0) {
        if (!m_loggedFailure) {
            Log::error("draw list renderer: no renderer output to draw on (%s)",
                       m_renderer ? SDL_GetError() : "none");
            m_loggedFailure = true;
        }
        return false;
    }
    const DesignFit fit =
        DesignFit::compute(designSize, Size(static_cast<float>(outW), static_cast<float>(outH)));
    const std::uint64_t uploadsBefore = m_uploadCount;

    const std::vector<DrawVertex>& source = list.vertices();
    m_vertices.resize(source.size());
    SDL_Vertex* vertices = m_vertices.data();
    for (std::size_t i = 0; i < source.size(); ++i) {
        const DrawVertex& v = source[i];
        const Vec2 at = fit.toWindow(v.position);
        vertices[i].position = {at.x, at.y};
        vertices[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        vertices[i].tex_coord = {v.uv.x, v.uv.y};
    }

    // Indices are unsigned 32-bit; SDL reads them as int, the same size and representation.
    static_assert(sizeof(std::uint32_t) == sizeof(int));
    const auto* indices = reinterpret_cast<const int*>(list.indices().data());
    const int vertexCount = static_cast<int>(source.size());
    // Every command is clipped at least to the design area: what lies outside it (a label
    // waiting above the top edge) stays out of the bars.
    const SDL_Rect area = toPixels(Rect(Vec2(), designSize), fit);
    m_submits.clear();
    bool anyCover = false;
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.indexCount == 0) {
            continue;
        }
        Submit submit;
        submit.clip = cmd.clipped ? toPixels(cmd.clip, fit) : area;
        if (submit.clip.w <= 0 || submit.clip.h <= 0) {
            continue; // clipped away entirely
        }
        if (cmd.texture) {
            submit.uploaded = textureFor(cmd.texture, cmd.effect);
            if (!submit.uploaded) {
                continue;
            }
        }
        // SDL looks at every vertex it is given, not only the indexed ones: each command gets
        // just the range its indices reach, with its indices made relative to that range.
        submit.first = indices + cmd.firstIndex;
        submit.count = static_cast<int>(cmd.indexCount);
        int low = submit.first[0];
        int high = submit.first[0];
        for (int i = 1; i < submit.count; ++i) {
            low = std::min(low, submit.first[i]);
            high = std::max(high, submit.first[i]);
        }
        if (low < 0 || high >= vertexCount) {
            continue; // a malformed list; SDL would refuse the command too
        }
        submit.low = low;
        submit.high = high;
        submit.blend = blendToSubmit(cmd.blend, !submit.uploaded || submit.uploaded->opaque, source.data() + low,
                                     source.data() + high + 1);
        findCover(submit, vertices, source.data());
        anyCover = anyCover || submit.covers;
        m_submits.push_back(submit);
    }
    if (anyCover) {
        trimHiddenParts(vertices);
    }

    SDL_Rect current = area;
    SDL_RenderSetClipRect(m_renderer, &current);
    // The first frame shown waits for nothing; warm-up starts with the next.
    if (m_renders++ > 0 && getColdDrawStates() > 0) {
        warmUpNext(area);
    }
    for (const Submit& submit : m_submits) {
        const SDL_Rect& clip = submit.clip;
        if (clip.w <= 0 || clip.h <= 0) {
            continue; // hidden under what comes later
        }
        if (clip.x != current.x || clip.y != current.y || clip.w != current.w || clip.h != current.h) {
            current = clip;
            SDL_RenderSetClipRect(m_renderer, &current);
        }
        if (submit.uploaded) {
            SDL_SetTextureBlendMode(submit.uploaded->texture, toSdlBlendMode(submit.blend));
        } else {
            SDL_SetRenderDrawBlendMode(m_renderer, toSdlBlendMode(submit.blend));
        }
        m_indices.resize(static_cast<std::size_t>(submit.count));
        for (int i = 0; i < submit.count; ++i) {
            m_indices[static_cast<std::size_t>(i)] = submit.first[i] - submit.low;
        }
        SDL_RenderGeometry(m_renderer, submit.uploaded ? submit.uploaded->texture : nullptr, vertices + submit.low,
                           submit.high - submit.low + 1, m_indices.data(), submit.count);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    dropUnusedTextures();
    if (m_uploadAhead && m_uploadCount == uploadsBefore) {
        uploadAhead();
    }
    return true;
}

} // namespace engine
