/*
 * Gathers the texture names a frame's views and flat batches draw with, and copies in the pixels
 * whose version differs from the last one sent.
 */
#include "engine/render/texture_sync.h"

namespace eng {

void TextureSync::addTo(RenderFrame& frame, TextureLibrary& library) {
    auto use = [&](const std::string& name) {
        const Pixels& pixels = library.get(name);
        std::uint64_t& sent = sent_[name];
        if (sent == pixels.version) return;
        // Recorded at once, so a second batch with this texture adds no second copy.
        sent = pixels.version;
        frame.textures.emplace_back(name, pixels);
    };
    for (const CameraView& view : frame.world.views) {
        for (const MeshBatch& batch : view.batches) use(batch.texture);
        for (const auto& [texture, _] : view.effects) use(texture);
    }
    for (const DrawBatch& batch : frame.flat.batches()) use(batch.texture);
}

}  // namespace eng
