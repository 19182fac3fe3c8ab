// peer_sdl: the peers' work (peerScene.h) drawn with SDL2's renderer (its OpenGL driver) in a
// window on an X display, vertical sync off, each frame ended by SDL_RenderPresent. Circles are
// SDL_RenderGeometry triangle fans (SDL has no circle), the text one SDL_ttf texture made at
// start and copied each draw, the image a texture copied each draw.
//
//     peer_sdl scene|image|text FRAMES
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "peerScene.h"

// Command line, allocator setting, window, scene and reusable resources come first; then a timed
// loop draws one chosen work per frame and the report closes the run. Whatever can be shared
// between draws is prepared ahead: one index list and one unit circle serve all circles, and one
// texture each serves the string and the picture. The loop rebuilds only the circle vertices, from
// the constant scene, so each frame issues the same draws. Only the frame count ends the loop;
// window events are read and dropped.
int main(int argc, char** argv) {
    peer::Work work = peer::Work::Scene;
    int frames = 0;
    peer::parseArgs(argc, argv, work, frames);
    // Set before SDL and the scene allocate, so that their blocks already fall under the changed
    // thresholds.
    peer::sameAllocatorAsTheRuntime();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // SDL turns batching off by default when a driver is requested by name, as the line above
    // does, so it is asked for explicitly. Both hints must precede SDL_CreateRenderer, which reads
    // them.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window =
        SDL_CreateWindow("peer_sdl", 0, 0, peer::kWidth, peer::kHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!window || !renderer) return 1;
    // Covers the untextured draws, fills and geometry alike: without it the circles' alpha of 128
    // would be ignored. Textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const peer::Scene scene = peer::makeScene();

    // Each circle as a fan of kCirclePoints - 2 triangles from its first rim point.
    std::vector<SDL_Vertex> circleVertices;
    std::vector<int> circleIndices;
    float unit[peer::kCirclePoints][2];
    peer::unitCircle(unit);
    // With 30 points i runs from 1 to 28, giving 28 triangles and 84 indices; the last triangle is
    // 0, 28, 29.
    for (int i = 1; i + 1 < peer::kCirclePoints; ++i) {
        circleIndices.push_back(0);
        circleIndices.push_back(i);
        circleIndices.push_back(i + 1);
    }
    TTF_Font* font = TTF_OpenFont(peer::kFont, peer::kFontSize);
    if (!font) return 1;
    SDL_Surface* textSurface = TTF_RenderUTF8_Blended(font, peer::kText, SDL_Color{0, 0, 0, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, textSurface);
    const float textW = static_cast<float>(textSurface->w),
                textH = static_cast<float>(textSurface->h);
    const float ascent = static_cast<float>(TTF_FontAscent(font));
    SDL_FreeSurface(textSurface);
    // ABGR8888 names a packed 32-bit value, so on a little-endian machine its bytes lie in memory
    // as R, G, B, A, the order makeScene writes. The pitch is 256 * 4 = 1024 bytes a row.
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                          peer::kImageSide, peer::kImageSide);
    SDL_UpdateTexture(picture, nullptr, scene.picture.data(), peer::kImageSide * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // The timer reads its clocks as it is constructed, so the setup above stays out of the
    // figures.
    peer::Timer timer;
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        // Set again every frame, because the rects below leave their own colour behind and the
        // clear uses the current one.
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        switch (work) {
            case peer::Work::Scene:
                for (const peer::Circle& c : scene.circles) {
                    // Clearing keeps the capacity, so after the first circle the 30 vertices are
                    // refilled without another allocation.
                    circleVertices.clear();
                    for (const auto& point : unit)
                        circleVertices.push_back(
                            {{c.radius * point[0] + c.x, c.radius * point[1] + c.y},
                             {c.r, c.g, c.b, c.a},
                             {0, 0}});
                    SDL_RenderGeometry(renderer, nullptr, circleVertices.data(),
                                       peer::kCirclePoints, circleIndices.data(),
                                       static_cast<int>(circleIndices.size()));
                }
                for (const peer::Rect& r : scene.rects) {
                    SDL_SetRenderDrawColor(renderer, r.r, r.g, r.b, 255);
                    const SDL_FRect rect{r.x, r.y, r.w, r.h};
                    SDL_RenderFillRectF(renderer, &rect);
                }
                {
                    // The scene gives a baseline but a copy is placed by its top edge, so the
                    // font's ascent is taken off y.
                    const SDL_FRect at{scene.sceneText.x, scene.sceneText.y - ascent, textW, textH};
                    SDL_RenderCopyF(renderer, text, nullptr, &at);
                }
                break;
            case peer::Work::Image:
                for (const peer::Place& p : scene.images) {
                    const SDL_FRect at{p.x, p.y, peer::kImageSide, peer::kImageSide};
                    SDL_RenderCopyF(renderer, picture, nullptr, &at);
                }
                break;
            case peer::Work::Text:
                for (const peer::Place& p : scene.texts) {
                    const SDL_FRect at{p.x, p.y - ascent, textW, textH};
                    SDL_RenderCopyF(renderer, text, nullptr, &at);
                }
                break;
        }
        SDL_RenderPresent(renderer);
    }
    SDL_RenderFlush(renderer);
    timer.report(frames);
    SDL_Quit();
}
