// peer_sfml: the peers' work (peerScene.h) drawn with SFML's graphics module in a window on an
// X display (GLX), vertical sync off, each frame ended by display().
//
//     peer_sfml scene|image|text FRAMES
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include "peerScene.h"

// Shapes, text and sprite are built once from the scene, and the timed loop then only positions
// and draws them. The thousand circles and two hundred rects keep their own objects with fixed
// positions, while one text and one sprite are moved from place to place for their repeated draws.
// The frame count alone ends the loop, and the report follows once the GPU has finished.
int main(int argc, char** argv) {
    peer::Work work = peer::Work::Scene;
    int frames = 0;
    peer::parseArgs(argc, argv, work, frames);
    peer::sameAllocatorAsTheRuntime();
    sf::RenderWindow window(sf::VideoMode(peer::kWidth, peer::kHeight), "peer_sfml",
                            sf::Style::Titlebar | sf::Style::Close);
    // With sync on, display() could wait for the monitor, and the figures would show its refresh
    // rate instead of the drawing cost.
    window.setVerticalSyncEnabled(false);
    const peer::Scene scene = peer::makeScene();

    std::vector<sf::CircleShape> circles;
    for (const peer::Circle& c : scene.circles) {
        sf::CircleShape shape(c.radius, peer::kCirclePoints);
        // A circle shape's origin is by default the corner of its bounding box; moving it by the
        // radius makes the position below the centre, as the scene means it.
        shape.setOrigin(c.radius, c.radius);
        shape.setPosition(c.x, c.y);
        shape.setFillColor(sf::Color(c.r, c.g, c.b, c.a));
        circles.push_back(shape);
    }
    std::vector<sf::RectangleShape> rects;
    for (const peer::Rect& r : scene.rects) {
        sf::RectangleShape shape(sf::Vector2f(r.w, r.h));
        shape.setPosition(r.x, r.y);
        shape.setFillColor(sf::Color(r.r, r.g, r.b));
        rects.push_back(shape);
    }
    // The text refers to this font and the sprite to the texture below without copying them, so
    // both must live until the last draw.
    sf::Font font;
    if (!font.loadFromFile(peer::kFont)) return 1;
    sf::Text text(peer::kText, font, peer::kFontSize);
    text.setFillColor(sf::Color::Black);
    sf::Texture texture;
    texture.create(peer::kImageSide, peer::kImageSide);
    // Reads a full 256 x 256 x 4 = 262144 bytes of RGBA, which is the size makeScene gives the
    // picture.
    texture.update(scene.picture.data());
    texture.setSmooth(true);
    sf::Sprite sprite(texture);

    // SFML places a text by its top; the baseline sits one ascent below it.
    const float ascent = static_cast<float>(peer::kFontSize) * 0.93f;
    peer::Timer timer;
    for (int frame = 0; frame < frames; ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        window.clear(sf::Color::White);
        switch (work) {
            case peer::Work::Scene:
                for (const sf::CircleShape& shape : circles) window.draw(shape);
                for (const sf::RectangleShape& shape : rects) window.draw(shape);
                // For the scene's baseline of 740 the top is 740 - 24 * 0.93 = 717.68.
                text.setPosition(scene.sceneText.x, scene.sceneText.y - ascent);
                window.draw(text);
                break;
            case peer::Work::Image:
                for (const peer::Place& p : scene.images) {
                    sprite.setPosition(p.x, p.y);
                    window.draw(sprite);
                }
                break;
            case peer::Work::Text:
                for (const peer::Place& p : scene.texts) {
                    text.setPosition(p.x, p.y - ascent);
                    window.draw(text);
                }
                break;
        }
        window.display();
    }
    // Waits for the GL work still queued, so that its time falls inside the reported wall time.
    glFinish();
    timer.report(frames);
}
