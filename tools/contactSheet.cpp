// ofcontactsheet: one PNG grid of pictures, each labelled, drawn by the runtime itself off screen.
//
//     ofcontactsheet SHEET.png COLUMNS < LIST
//
// LIST holds one cell a line, "PICTURE<TAB>LABEL": the picture drawn scaled to fit its cell
// (160 to 256 pixels wide, keeping its proportions: pictures in that range are drawn pixel for
// pixel), the label in bitmap text below it, wrapped at spaces to the cell's width, four lines. A
// picture that is missing or does not load leaves its cell grey and labelled "(missing) LABEL". The
// sheet's size follows from the first picture that loads. A sheet over 8192 pixels a side is
// refused. Exit status 0 when the sheet was written, 1 when it could not be, 2 for bad usage.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ofMain.h"

namespace {

constexpr int kMinCellWidth = 160;  // room for a label's words
constexpr int kMaxCellWidth = 256;
constexpr int kLabelLines = 4;
constexpr int kLineHeight = 14;
constexpr int kCharWidth = 8;
constexpr int kGap = 4;
constexpr int kMaxSheetSide = 8192;  // pixels a side

struct Cell {
    std::string picture;
    std::string label;
    ofImage image;
    bool loaded = false;
};

struct Sheet {
    std::string path;
    int columns = 1;
    int cellW = 160, cellH = 120;
    std::vector<Cell> cells;
    bool saved = false;
};
Sheet sheet;

int rows() { return (static_cast<int>(sheet.cells.size()) + sheet.columns - 1) / sheet.columns; }
int pitchW() { return sheet.cellW + kGap; }
int pitchH() { return sheet.cellH + kLabelLines * kLineHeight + kGap; }

// The label in lines of the cell's width, broken at spaces where it can, at most kLabelLines.
std::vector<std::string> wrap(const std::string& text) {
    const size_t perLine = static_cast<size_t>(std::max(1, sheet.cellW / kCharWidth));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size() && lines.size() < kLabelLines) {
        size_t end = std::min(text.size(), at + perLine);
        if (end < text.size()) {
            const size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return lines;
}

// Width and height from a PNG's header (its IHDR chunk), within sane bounds.
bool pngSize(const std::string& path, int& w, int& h) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char b[24];
    const bool read = fread(b, 1, sizeof b, f) == sizeof b;
    fclose(f);
    if (!read || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    auto be = [&](int at) {
        return (long long)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    };
    if (be(16) < 1 || be(16) > 16384 || be(20) < 1 || be(20) > 16384) return false;
    w = static_cast<int>(be(16));
    h = static_cast<int>(be(20));
    return true;
}

class ContactSheet : public ofBaseApp {
public:
    void setup() override {
        ofBackground(40, 40, 40);
        for (Cell& cell : sheet.cells) cell.loaded = cell.image.loadImage(cell.picture);
    }
    void draw() override {
        for (size_t i = 0; i < sheet.cells.size(); ++i) {
            const Cell& cell = sheet.cells[i];
            const float x = kGap / 2.0f + static_cast<float>(i % sheet.columns) * pitchW();
            const float y = kGap / 2.0f + static_cast<float>(i / sheet.columns) * pitchH();
            ofSetColor(255, 255, 255);
            if (cell.loaded) {
                cell.image.draw(x, y, sheet.cellW, sheet.cellH);
            } else {
                ofSetColor(128, 128, 128);
                ofRect(x, y, sheet.cellW, sheet.cellH);
            }
            ofSetColor(230, 230, 230);
            const std::vector<std::string> lines =
                wrap(cell.loaded ? cell.label : "(missing) " + cell.label);
            for (size_t l = 0; l < lines.size(); ++l)
                ofDrawBitmapString(lines[l], x, y + sheet.cellH + kLineHeight * (l + 1) - 3);
        }
        if (!sheet.saved) sheet.saved = ofSaveScreen(sheet.path);
    }
    void exit() override {
        if (!sheet.saved)
            fprintf(stderr, "ofcontactsheet: could not write %s\n", sheet.path.c_str());
    }
};

void readCells() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        Cell cell;
        cell.picture = line.substr(0, tab);
        cell.label = tab == std::string::npos ? "" : line.substr(tab + 1);
        sheet.cells.push_back(std::move(cell));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || atoi(argv[2]) < 1 || atoi(argv[2]) > 1000) {
        fprintf(stderr, "usage: ofcontactsheet SHEET.png COLUMNS < LIST\n");
        return 2;
    }
    sheet.path = argv[1];
    sheet.columns = atoi(argv[2]);
    readCells();
    if (sheet.cells.empty()) {
        fprintf(stderr, "ofcontactsheet: no pictures listed\n");
        return 2;
    }
    sheet.columns = std::min(sheet.columns, static_cast<int>(sheet.cells.size()));
    // One frame off screen, whatever the environment says.
    setenv("OF_HEADLESS", "1", 1);
    setenv("OF_FRAMES", "1", 1);
    for (const char* name :
         {"OF_OUT", "OF_VIDEO", "OF_INPUT", "OF_SIZE", "OF_PARAMS", "OF_SAVE_FRAMES"})
        unsetenv(name);
    // The cell's proportions from the first picture whose PNG header reads: the headless
    // window's size is fixed when it opens.
    for (const Cell& cell : sheet.cells) {
        int w = 0, h = 0;
        if (!pngSize(cell.picture, w, h)) continue;
        sheet.cellW = std::max(kMinCellWidth, std::min(kMaxCellWidth, w));
        sheet.cellH = std::max(1, static_cast<int>(static_cast<long long>(h) * sheet.cellW / w));
        break;
    }
    // A sheet past what a pbuffer holds is refused rather than left to GL to fail.
    if (sheet.columns * pitchW() > kMaxSheetSide || rows() * pitchH() > kMaxSheetSide) {
        fprintf(stderr, "ofcontactsheet: %zu pictures in %d columns make a sheet over %d pixels\n",
                sheet.cells.size(), sheet.columns, kMaxSheetSide);
        return 1;
    }
    ofAppEGLWindow window;
    ofSetupOpenGL(&window, sheet.columns * pitchW(), rows() * pitchH(), OF_WINDOWED);
    ofRunApp(new ContactSheet());
}
