#include "ofPanel.h"

#include <GL/gl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <backends/imgui_impl_opengl2.h>
#include <deque>
#include <map>
#include <vector>

#include "ofConstants.h"
#include "ofFrameLoop.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "ofVertexArray.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// The mouse as the panel hands it to ImGui, one state a frame (see the queue below).
struct MouseState {
    float x = -1.0f;
    float y = -1.0f;
    bool down[3] = {false, false, false};
};

}  // namespace

struct ofPanel::State {
    ofParameterGroup group;
    std::string file;
    float x = 10.0f, y = 10.0f;
    int toggleKey = OF_KEY_F1;
    bool visible = true;
    bool pressTaken = false;         // a press over the panel: its drags and release are ours
    bool anyActive = false;          // a widget was active in the latest frame
    bool typing = false;             // a text field had the keyboard in the latest frame
    std::deque<MouseState> pending;  // mouse states not yet handed to ImGui, oldest first
    MouseState mouse;                // the latest state, what new input changes
    ofRectangle window;              // the panel's window in the latest frame
    std::map<std::string, ofRectangle> rects;  // widgets by path, in the latest frame
    bool saveClicked = false, loadClicked = false;

    bool takeInput(const ofInput& input);
    bool save();
    bool load();
    void draw();
    void drawGroup(ofParameterGroup& g, const std::string& prefix);
    void drawMember(ofAbstractParameter& p, const std::string& path);
    void feedMouse();
};

namespace {
ofPanel::State* active = nullptr;  // the one panel set up, if any
bool contextMade = false;          // ImGui's context and its GL side exist

// What the frame loop is handed: the set-up panel's input and drawing.
bool panelTakesInput(const ofInput& input) { return active && active->takeInput(input); }
void panelDraws() {
    if (active) active->draw();
}

// ImGui's key slots: ordinary keys as they are, special keys above 256 (GLUT's codes).
int keySlot(int key) {
    if (key & OF_SPECIAL_KEY_BASE) return 256 + (key & 0xff);
    return key & 0xff;
}

void makeContext() {
    if (contextMade) return;
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the sketch: the layout is the code's
    io.LogFilename = nullptr;
    io.KeyMap[ImGuiKey_Tab] = OF_KEY_TAB;
    io.KeyMap[ImGuiKey_Backspace] = 8;
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.KeyMap[ImGuiKey_Escape] = 27;
    io.KeyMap[ImGuiKey_Delete] = 127;
    io.KeyMap[ImGuiKey_LeftArrow] = keySlot(OF_KEY_LEFT);
    io.KeyMap[ImGuiKey_RightArrow] = keySlot(OF_KEY_RIGHT);
    io.KeyMap[ImGuiKey_Home] = keySlot(OF_KEY_HOME);
    io.KeyMap[ImGuiKey_End] = keySlot(OF_KEY_END);
    ImGui::StyleColorsDark();
    ImGui_ImplOpenGL2_Init();
    contextMade = true;
}

ofRectangle itemRect() {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return ofRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
}

// A labelled widget's frame, without its label: where it starts, the item width it was given.
ofRectangle frameRect(float width) {
    const ImVec2 a = ImGui::GetItemRectMin();
    return ofRectangle(a.x, a.y, width, ImGui::GetFrameHeight());
}

bool inside(const ofRectangle& r, float x, float y) {
    return r.width > 0 && x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

// ---- Input ----------------------------------------------------------------------------------

bool ofPanel::State::takeInput(const ofInput& input) {
    ImGuiIO& io = ImGui::GetIO();
    const bool key =
        input.kind == ofInputKind::keyPressed || input.kind == ofInputKind::keyReleased;
    if (key) {
        if (input.key == toggleKey) {
            if (input.kind == ofInputKind::keyPressed) visible = !visible;
            return true;
        }
        if (!visible || !typing) return false;
        const bool down = input.kind == ofInputKind::keyPressed;
        io.KeysDown[keySlot(input.key)] = down;
        if (down && input.key >= 32 && input.key < 127) io.AddInputCharacter(input.key);
        return true;
    }
    // The pointer always moves in ImGui, so hovering shows; only some input is taken.
    mouse.x = static_cast<float>(input.x);
    mouse.y = static_cast<float>(input.y);
    bool take = false;
    const int button = input.button >= 0 && input.button < 3 ? input.button : -1;
    switch (input.kind) {
        case ofInputKind::mousePressed:
            take = visible && (inside(window, mouse.x, mouse.y) || anyActive);
            if (take) pressTaken = true;
            if (take && button >= 0) mouse.down[button] = true;
            break;
        case ofInputKind::mouseReleased:
            take = pressTaken;
            if (button >= 0) mouse.down[button] = false;
            pressTaken = false;
            break;
        case ofInputKind::mouseDragged:
            take = pressTaken;
            break;
        default:
            take = visible && inside(window, mouse.x, mouse.y);
            break;
    }
    if (visible) pending.push_back(mouse);
    return take;
}

// The oldest pending state, and the ones after it with the same buttons (moves collapse), so a
// press and its release reach ImGui in different frames.
void ofPanel::State::feedMouse() {
    ImGuiIO& io = ImGui::GetIO();
    if (pending.empty()) return;
    MouseState state = pending.front();
    pending.pop_front();
    while (!pending.empty() && std::equal(std::begin(state.down), std::end(state.down),
                                          std::begin(pending.front().down))) {
        state = pending.front();
        pending.pop_front();
    }
    io.MousePos = ImVec2(state.x, state.y);
    for (int i = 0; i < 3; ++i) io.MouseDown[i] = state.down[i];
}

// ---- Drawing --------------------------------------------------------------------------------

void ofPanel::State::drawMember(ofAbstractParameter& p, const std::string& path) {
    const char* label = p.getName().c_str();
    const float width = ImGui::CalcItemWidth();
    switch (p.type()) {
        case ofParameterType::Float: {
            auto& f = static_cast<ofParameter<float>&>(p);
            float v = f.get();
            if (ImGui::SliderFloat(label, &v, f.getMin(), f.getMax())) f.set(v);
            break;
        }
        case ofParameterType::Int: {
            auto& i = static_cast<ofParameter<int>&>(p);
            int v = i.get();
            if (ImGui::SliderInt(label, &v, i.getMin(), i.getMax())) i.set(v);
            break;
        }
        case ofParameterType::Bool: {
            auto& b = static_cast<ofParameter<bool>&>(p);
            bool v = b.get();
            if (ImGui::Checkbox(label, &v)) b.set(v);
            break;
        }
        case ofParameterType::Color: {
            auto& c = static_cast<ofParameter<ofColor>&>(p);
            float v[4] = {c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, c->a / 255.0f};
            if (ImGui::ColorEdit4(label, v))
                c.set(ofColor(v[0] * 255.0f, v[1] * 255.0f, v[2] * 255.0f, v[3] * 255.0f));
            break;
        }
        case ofParameterType::Point: {
            auto& pt = static_cast<ofParameter<ofPoint>&>(p);
            float v[3] = {pt->x, pt->y, pt->z};
            const bool changed = pt.dimensions() == 2
                                     ? ImGui::SliderFloat2(label, v, pt.getMin().x, pt.getMax().x)
                                     : ImGui::SliderFloat3(label, v, pt.getMin().x, pt.getMax().x);
            if (changed) pt.set(ofPoint(v[0], v[1], pt.dimensions() == 2 ? 0.0f : v[2]));
            break;
        }
        case ofParameterType::String: {
            auto& s = static_cast<ofParameter<std::string>&>(p);
            std::string v = s.get();
            if (ImGui::InputText(label, &v)) s.set(v);
            break;
        }
        case ofParameterType::Group:
            return;
    }
    // A check box is its square; the other widgets their frame (a slider's track).
    rects[path] = p.type() == ofParameterType::Bool
                      ? ofRectangle(itemRect().x, itemRect().y, ImGui::GetFrameHeight(),
                                    ImGui::GetFrameHeight())
                      : frameRect(width);
}

void ofPanel::State::drawGroup(ofParameterGroup& g, const std::string& prefix) {
    for (size_t i = 0; i < g.size(); ++i) {
        ofAbstractParameter& member = *g.get(i);
        const std::string path = prefix + member.getName();
        ImGui::PushID(member.getName().c_str());
        if (member.type() == ofParameterType::Group) {
            if (ImGui::CollapsingHeader(member.getName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                rects[path] = itemRect();
                ImGui::Indent();
                drawGroup(static_cast<ofParameterGroup&>(member), path + "/");
                ImGui::Unindent();
            } else {
                rects[path] = itemRect();
            }
        } else {
            drawMember(member, path);
        }
        ImGui::PopID();
    }
}

void ofPanel::State::draw() {
    ImGuiIO& io = ImGui::GetIO();
    rects.clear();
    if (!visible) {
        window = ofRectangle();
        anyActive = typing = false;
        pending.clear();
        return;
    }
    io.DisplaySize = ImVec2(static_cast<float>(std::max(ofFrameLoop::windowWidth(), 1)),
                            static_cast<float>(std::max(ofFrameLoop::windowHeight(), 1)));
    const double dt = ofFrameLoop::lastFrameTime();
    io.DeltaTime = dt > 0.0 ? static_cast<float>(dt) : 1.0f / 60.0f;
    feedMouse();
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    ImGui::Begin(
        group.getName().c_str(), nullptr,
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    drawGroup(group, "");
    saveClicked = ImGui::Button("save");
    rects["save"] = itemRect();
    ImGui::SameLine();
    loadClicked = ImGui::Button("load");
    rects["load"] = itemRect();
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    window = ofRectangle(pos.x, pos.y, size.x, size.y);
    rects[""] = window;
    ImGui::End();
    anyActive = ImGui::IsAnyItemActive();
    typing = io.WantTextInput;
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    if (saveClicked) save();
    if (loadClicked) load();
    // The backend leaves the client arrays off and the current colour undefined: the shapes
    // enable their array again, and the colour is the style's.
    ofForgetVertexArrayState();
    const ofColor& c = currentStyle.color;
    glColor4f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// ---- The panel ------------------------------------------------------------------------------

ofPanel::ofPanel() : state_(std::make_unique<State>()) {}

ofPanel::~ofPanel() {
    if (active != state_.get()) return;
    ofFrameLoop::setOverlay(ofFrameLoop::Overlay());
    active = nullptr;
}

void ofPanel::setup(const ofParameterGroup& group, const std::string& file, float x, float y) {
    if (active && active != state_.get()) {
        ofLog(OF_WARNING, "ofPanel::setup: another panel is set up; one panel per program");
        return;
    }
    makeContext();
    state_->group = group;
    state_->file = file;
    state_->x = x;
    state_->y = y;
    active = state_.get();
    ofFrameLoop::Overlay overlay;
    overlay.takesInput = panelTakesInput;
    overlay.drawOver = panelDraws;
    ofFrameLoop::setOverlay(overlay);
}

bool ofPanel::isSetup() const { return active == state_.get(); }

void ofPanel::setToggleKey(int key) { state_->toggleKey = key; }

void ofPanel::setVisible(bool visible) { state_->visible = visible; }

bool ofPanel::isVisible() const { return state_->visible; }

bool ofPanel::State::save() {
    std::string error;
    if (ofSaveParameters(group, file, error)) return true;
    ofLog(OF_WARNING, "ofPanel: cannot save %s: %s", file.c_str(), error.c_str());
    return false;
}

bool ofPanel::State::load() {
    std::string error;
    if (ofLoadParameters(group, file, error)) return true;
    ofLog(OF_WARNING, "ofPanel: cannot load %s", error.c_str());
    return false;
}

bool ofPanel::save() { return state_->save(); }

bool ofPanel::load() { return state_->load(); }

ofRectangle ofPanel::widgetRect(const std::string& path) const {
    auto it = state_->rects.find(path);
    return it == state_->rects.end() ? ofRectangle() : it->second;
}
