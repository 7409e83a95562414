#include "tools/imagegen/Images.h"

#include <cmath>
#include <string>

#include "tools/imagegen/Canvas.h"

namespace imagegen {
namespace {

using platform::Rgb;

constexpr Rgb kInk{0x25, 0x32, 0x4d};
constexpr Rgb kBlue{0x1f, 0x4f, 0xb4};
constexpr Rgb kSky{0x3c, 0x9d, 0xe0};
constexpr Rgb kGreen{0x2a, 0x9a, 0x3c};
constexpr Rgb kRed{0xcc, 0x31, 0x2b};
constexpr Rgb kYellow{0xf4, 0xc4, 0x2c};
constexpr Rgb kPaper{0xfd, 0xfd, 0xf8};
constexpr Rgb kGrey{0x8c, 0x93, 0xa0};
constexpr Rgb kLight{0xd9, 0xde, 0xe8};
constexpr Rgb kFolder{0xe8, 0xb4, 0x4a};
constexpr Rgb kFolderDark{0xb9, 0x82, 0x22};
constexpr Rgb kWhite{0xff, 0xff, 0xff};

constexpr int kButton = 20;
constexpr int kIcon = 32;
constexpr int kLayoutWidth = 48;
constexpr int kLayoutHeight = 32;

void Page(Canvas& c, double x, double y, double w, double h) {
    double fold = w * 0.3;
    c.Polygon({{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}}, kPaper,
              kInk, 1);
    c.Polygon({{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}}, kLight, kInk, 1);
}

void TextLines(Canvas& c, double x, double y, double w, int lines, double step) {
    for (int i = 0; i < lines; ++i)
        c.Line({x, y + i * step}, {x + w * (i % 2 ? 0.7 : 1.0), y + i * step}, kGrey, 1);
}

void Check(Canvas& c) {
    c.Polyline({{3.5, 10.5}, {8, 15}, {16.5, 4.5}}, kGreen, 3.2);
}

void Cancel(Canvas& c) {
    c.Line({4.5, 4.5}, {15.5, 15.5}, kRed, 3.2);
    c.Line({15.5, 4.5}, {4.5, 15.5}, kRed, 3.2);
}

void Help(Canvas& c) {
    c.Ellipse(10, 10, 8.5, 8.5, kBlue, kInk, 0.8);
    c.CentredText(10, 10.3, "?", 15, true, kWhite);
}

void HelpQuestion(Canvas& c) {
    c.Polygon({{2, 2}, {18, 2}, {18, 13}, {9, 13}, {5, 18}, {5.5, 13}, {2, 13}}, kYellow, kInk, 1);
    c.CentredText(10, 7.6, "?", 11, true, kInk);
}

void Copy(Canvas& c) {
    Page(c, 2, 2, 10, 12);
    Page(c, 8, 6, 10, 12);
    TextLines(c, 10, 11, 6, 3, 2.5);
}

void Close(Canvas& c) {
    c.Rect(2, 3, 16, 14, kPaper, kInk, 1);
    c.Rect(2, 3, 16, 4, kBlue, kInk, 1);
    c.Line({7, 10}, {13, 15.5}, kRed, 2.2);
    c.Line({13, 10}, {7, 15.5}, kRed, 2.2);
}

void XyPlot(Canvas& c) {
    c.Polyline({{3, 2.5}, {3, 17}, {18, 17}}, kInk, 1.4);
    c.Polyline({{4.5, 14}, {7, 9}, {10, 11}, {13, 5}, {17, 4}}, kRed, 1.6);
    for (P p : {P{7, 9}, P{10, 11}, P{13, 5}}) c.Ellipse(p.x, p.y, 1.4, 1.4, kBlue, kBlue);
}

void List(Canvas& c) {
    c.Rect(2, 2, 12, 16, kPaper, kInk, 1);
    TextLines(c, 4, 5.5, 8, 4, 3);
}

void Select(Canvas& c) {
    List(c);
    c.Ellipse(14.5, 14.5, 5, 5, kGreen, kInk, 0.8);
    c.Line({14.5, 11.8}, {14.5, 17.2}, kWhite, 1.8);
    c.Line({11.8, 14.5}, {17.2, 14.5}, kWhite, 1.8);
}

void Deselect(Canvas& c) {
    List(c);
    c.Ellipse(14.5, 14.5, 5, 5, kRed, kInk, 0.8);
    c.Line({11.8, 14.5}, {17.2, 14.5}, kWhite, 1.8);
}

void Pencil(Canvas& c, double shift) {
    c.Polygon({{13 + shift, 2}, {18 + shift, 7}, {7 + shift, 18}, {2 + shift, 18}, {2 + shift, 13}},
              kYellow, kInk, 1);
    c.Polygon({{2 + shift, 13}, {7 + shift, 18}, {2 + shift, 18}}, kPaper, kInk, 0.8);
    c.Line({11 + shift, 4}, {16 + shift, 9}, kInk, 0.8);
}

void Edit(Canvas& c) {
    Pencil(c, 0);
}

void Scan(Canvas& c) {
    Page(c, 2, 2, 11, 14);
    TextLines(c, 4, 6, 6, 3, 2.5);
    c.Ellipse(12, 11, 4.5, 4.5, Rgb{0xcf, 0xe8, 0xfa}, kInk, 1.5);
    c.Line({15.3, 14.3}, {18.5, 17.8}, kInk, 2.4);
}

void New(Canvas& c) {
    Page(c, 3, 2, 12, 16);
    c.Polygon({{15, 9},
               {16.2, 12},
               {19.4, 12.2},
               {16.9, 14.2},
               {17.8, 17.4},
               {15, 15.6},
               {12.2, 17.4},
               {13.1, 14.2},
               {10.6, 12.2},
               {13.8, 12}},
              kYellow, kInk, 0.8);
}

void Return(Canvas& c) {
    c.Polyline({{16, 3.5}, {16, 11}, {7, 11}}, kBlue, 2.6);
    c.Polygon({{2.5, 11}, {8.5, 6}, {8.5, 16}}, kBlue, kBlue);
}

void Move(Canvas& c) {
    c.Rect(2, 3, 6, 6, kSky, kInk, 1);
    c.Rect(12, 11, 6, 6, kSky, kInk, 1);
    c.Polyline({{5, 9.5}, {5, 14}, {9, 14}}, kBlue, 1.8);
    c.Polygon({{11.5, 14}, {8.5, 11.5}, {8.5, 16.5}}, kBlue, kBlue);
}

void Insert(Canvas& c) {
    c.Rect(6, 2, 12, 16, kPaper, kInk, 1);
    c.Line({8, 5}, {16, 5}, kGrey, 1);
    c.Line({8, 15}, {16, 15}, kGrey, 1);
    c.Rect(8, 8.5, 8, 3, Rgb{0xc9, 0xf0, 0xcf}, kGreen, 0.8);
    c.Polygon({{1, 7}, {6, 10}, {1, 13}}, kGreen, kInk, 0.7);
}

void Wizard(Canvas& c) {
    c.Line({3.5, 16.5}, {13, 7}, kInk, 2.2);
    c.Line({11.5, 8.5}, {13, 7}, kPaper, 2.2);
    c.Polygon({{15, 1.5},
               {16, 4},
               {18.7, 4.3},
               {16.6, 6},
               {17.3, 8.7},
               {15, 7.2},
               {12.7, 8.7},
               {13.4, 6},
               {11.3, 4.3},
               {14, 4}},
              kYellow, kInk, 0.7);
    c.Ellipse(5, 5, 1, 1, kYellow, kYellow);
    c.Ellipse(17, 14, 1, 1, kYellow, kYellow);
}

void Run(Canvas& c) {
    c.Polygon({{5, 3}, {17, 10}, {5, 17}}, kGreen, kInk, 1);
}

void Multi(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        double x = 2 + i * 5;
        c.Polygon({{x, 5}, {x + 6, 10}, {x, 15}}, i == 2 ? kGreen : Rgb{0x7c, 0xc4, 0x87}, kInk,
                  0.8);
    }
}

void Epsilon(Canvas& c) {
    c.Rect(1.5, 1.5, 17, 17, Rgb{0xe9, 0xf0, 0xfb}, kBlue, 1);
    // A small epsilon drawn as two bows open to the right, so that no font is needed for the Greek
    // letter.
    constexpr double kDegree = 3.14159265358979 / 180.0;
    std::vector<P> upper;
    std::vector<P> lower;
    for (int i = 0; i <= 16; ++i) {
        double a = (35 + i * (235.0 / 16)) * kDegree;
        upper.push_back({10.6 + 3.2 * std::cos(a), 7.0 - 2.8 * std::sin(a)});
        double b = (90 + i * (235.0 / 16)) * kDegree;
        lower.push_back({10.6 + 3.8 * std::cos(b), 12.6 - 3.4 * std::sin(b)});
    }
    c.Polyline(upper, kBlue, 1.9);
    c.Polyline(lower, kBlue, 1.9);
}

void Print(Canvas& c) {
    c.Rect(5, 2, 10, 6, kPaper, kInk, 1);
    c.Rect(2, 7, 16, 7, kGrey, kInk, 1);
    c.Rect(5, 12, 10, 6, kPaper, kInk, 1);
    TextLines(c, 7, 14.5, 6, 2, 2);
    c.Ellipse(15.5, 9.5, 0.9, 0.9, kGreen, kGreen);
}

void Boxes(Canvas& c, bool checked) {
    for (int i = 0; i < 3; ++i) {
        double y = 2 + i * 6;
        c.Rect(2, y, 4.5, 4.5, kPaper, kInk, 0.9);
        if (checked) c.Polyline({{2.8, y + 2.3}, {4, y + 3.6}, {6.2, y + 0.6}}, kGreen, 1.2);
        c.Line({9, y + 2.25}, {18, y + 2.25}, kGrey, 1.2);
    }
}

/// A table layout picture: observations or species down the side, variables or species across.
void Layout(Canvas& c, const char* rows, const char* columns, bool active) {
    Rgb frame = active ? kBlue : kGrey;
    Rgb head = active ? Rgb{0xc7, 0xd9, 0xf5} : kLight;
    c.Rect(1, 1, 46, 30, kPaper, frame, 1.2);
    c.Rect(1, 1, 46, 8, head, frame, 1.2);
    c.Rect(1, 1, 16, 30, head, frame, 1.2);
    for (double x : {27.0, 37.0}) c.Line({x, 1.6}, {x, 30.4}, frame, 0.7);
    for (double y : {16.0, 23.5}) c.Line({1.6, y}, {46.4, y}, frame, 0.7);
    c.CentredText(32, 5.2, columns, 7, true, active ? kInk : kGrey);
    c.CentredText(9, 19.5, rows, 7, true, active ? kInk : kGrey);
}

void Folder(Canvas& c, bool open, bool current) {
    Rgb body = current ? Rgb{0xf5, 0xcf, 0x6e} : kFolder;
    c.Polygon({{2, 4}, {8, 4}, {10, 6}, {18, 6}, {18, 16}, {2, 16}}, kFolderDark, kInk, 0.9);
    if (open) {
        c.Rect(4, 7, 12, 6, kPaper, kGrey, 0.6);
        c.Polygon({{2, 16}, {5, 9}, {20, 9}, {17, 16}}, body, kInk, 0.9);
    } else {
        c.Rect(2, 7.5, 16, 8.5, body, kInk, 0.9);
    }
}

void Floppy(Canvas& c) {
    c.Polygon({{2, 2}, {16, 2}, {18, 4}, {18, 18}, {2, 18}}, kBlue, kInk, 1);
    c.Rect(5, 2, 9, 6, kLight, kInk, 0.8);
    c.Rect(11, 3, 2, 4, kInk, kInk);
    c.Rect(4.5, 11, 11, 7, kPaper, kInk, 0.8);
}

void Drive(Canvas& c, double top) {
    c.Rect(2, top, 16, 7, kLight, kInk, 1);
    c.Line({4.5, top + 4.5}, {11, top + 4.5}, kGrey, 1.2);
    c.Ellipse(15, top + 3.5, 1.1, 1.1, kGreen, kGreen);
}

void FixedDisk(Canvas& c) {
    c.Polygon({{4, 5}, {16, 5}, {18, 9}, {2, 9}}, kGrey, kInk, 1);
    Drive(c, 9);
}

void RemoteDisk(Canvas& c) {
    Drive(c, 3);
    c.Line({10, 10}, {10, 15}, kInk, 1.4);
    c.Line({3, 16}, {17, 16}, kInk, 1.4);
    c.Rect(8, 14.5, 4, 3, kSky, kInk, 0.8);
}

void Flask(Canvas& c) {
    c.Rect(1, 1, 30, 30, kBlue, kInk, 0);
    std::vector<P> flask{{13, 5}, {19, 5}, {19, 12}, {26, 26}, {6, 26}, {13, 12}};
    c.Polygon(flask, kPaper, kInk, 1.2);
    c.Polygon({{9.6, 19}, {22.4, 19}, {26, 26}, {6, 26}}, kSky, kSky);
    c.Polyline({{13, 5}, {13, 12}, {6, 26}, {26, 26}, {19, 12}, {19, 5}}, kInk, 1.2);
    c.Line({11.5, 5}, {20.5, 5}, kInk, 1.4);
    c.Ellipse(14, 23, 1.3, 1.3, kPaper, kPaper);
    c.Ellipse(18.5, 21.5, 0.9, 0.9, kPaper, kPaper);
}

void TableIcon(Canvas& c) {
    c.Rect(3, 5, 26, 22, kPaper, kInk, 1.2);
    c.Rect(3, 5, 26, 5, kBlue, kInk, 1.2);
    for (double x : {11.7, 20.3}) c.Line({x, 10}, {x, 27}, kGrey, 0.8);
    for (double y : {15.7, 21.3}) c.Line({3, y}, {29, y}, kGrey, 0.8);
}

void DataIcon(Canvas& c) {
    c.Rect(6, 7, 20, 18, kSky, kInk, 0);
    c.Ellipse(16, 25, 10, 3.5, kSky, kInk, 1.2);
    c.Rect(6, 7, 20, 18, kSky, kSky, 0);
    c.Line({6, 7}, {6, 25}, kInk, 1.2);
    c.Line({26, 7}, {26, 25}, kInk, 1.2);
    for (double y : {13.0, 19.0}) c.Ring(16, y, 10, 3.5, Rgb{0x1f, 0x6f, 0xb4}, 0.8);
    c.Ellipse(16, 7, 10, 3.5, Rgb{0x9b, 0xd1, 0xf3}, kInk, 1.2);
}

void GraphIcon(Canvas& c) {
    c.Rect(2, 2, 28, 28, kPaper, kInk, 1);
    c.Polyline({{6, 5}, {6, 26}, {28, 26}}, kInk, 1.2);
    c.Rect(9, 17, 4, 9, kSky, kInk, 0.7);
    c.Rect(15, 11, 4, 15, kBlue, kInk, 0.7);
    c.Rect(21, 14, 4, 12, kGreen, kInk, 0.7);
    c.Polyline({{8, 19}, {14, 9}, {20, 12}, {27, 5}}, kRed, 1.4);
}

void Exclamation(Canvas& c) {
    c.Polygon({{16, 2}, {30.5, 28.5}, {1.5, 28.5}}, kYellow, kInk, 1.4);
    c.Polygon({{14.3, 10}, {17.7, 10}, {16.9, 21}, {15.1, 21}}, kInk, kInk);
    c.Ellipse(16, 24.5, 1.8, 1.8, kInk, kInk);
}

struct Entry {
    const char* name;
    int width;
    int height;
    Drawing draw;
    const char* greyTwin;
};

}  // namespace

void AddAllImages(UI_STORAGE& storage) {
    const Entry entries[] = {
        {"check", kButton, kButton, Check, "check2"},
        {"cancel", kButton, kButton, Cancel, "cancel2"},
        {"help", kButton, kButton, Help, "help2"},
        {"copy", kButton, kButton, Copy, "copy2"},
        {"CLOSE", kButton, kButton, Close, "CLOSE2"},
        {"X-YPLOT", kButton, kButton, XyPlot, "X-YPLOT2"},
        {"select", kButton, kButton, Select, "select2"},
        {"desel", kButton, kButton, Deselect, "desel2"},
        {"edit", kButton, kButton, Edit, "edit2"},
        {"print", kButton, kButton, Print, "print2"},
        {"help_question", kButton, kButton, HelpQuestion, nullptr},
        {"scan", kButton, kButton, Scan, nullptr},
        {"new", kButton, kButton, New, nullptr},
        {"return", kButton, kButton, Return, nullptr},
        {"move", kButton, kButton, Move, nullptr},
        {"INSERT", kButton, kButton, Insert, nullptr},
        {"wizard", kButton, kButton, Wizard, nullptr},
        {"RUN", kButton, kButton, Run, nullptr},
        {"MULTI", kButton, kButton, Multi, nullptr},
        {"EPSIL", kButton, kButton, Epsilon, nullptr},
        {"selectall", kButton, kButton, [](Canvas& c) { Boxes(c, true); }, nullptr},
        {"deselectall", kButton, kButton, [](Canvas& c) { Boxes(c, false); }, nullptr},
        {"OBSVAR", kLayoutWidth, kLayoutHeight, [](Canvas& c) { Layout(c, "Obs", "Var", true); },
         nullptr},
        {"OBSVAR_INACTIVE", kLayoutWidth, kLayoutHeight,
         [](Canvas& c) { Layout(c, "Obs", "Var", false); }, nullptr},
        {"SPCVAR", kLayoutWidth, kLayoutHeight, [](Canvas& c) { Layout(c, "Spc", "Var", true); },
         nullptr},
        {"SPCVAR_INACTIVE", kLayoutWidth, kLayoutHeight,
         [](Canvas& c) { Layout(c, "Spc", "Var", false); }, nullptr},
        {"OBSPEC", kLayoutWidth, kLayoutHeight, [](Canvas& c) { Layout(c, "Obs", "Spc", true); },
         nullptr},
        {"OBSPEC_INACTIVE", kLayoutWidth, kLayoutHeight,
         [](Canvas& c) { Layout(c, "Obs", "Spc", false); }, nullptr},
        {"OPEN", kButton, kButton, [](Canvas& c) { Folder(c, true, false); }, nullptr},
        {"OPEN2", kButton, kButton, [](Canvas& c) { Folder(c, true, true); }, nullptr},
        {"CLOSED", kButton, kButton, [](Canvas& c) { Folder(c, false, false); }, nullptr},
        {"FLOPPY_DISK", kButton, kButton, Floppy, nullptr},
        {"REMOTE_DISK", kButton, kButton, RemoteDisk, nullptr},
        {"FIXED_DISK", kButton, kButton, FixedDisk, nullptr},
        {"atvxIcon", kIcon, kIcon, Flask, nullptr},
        {"TableIcon", kIcon, kIcon, TableIcon, nullptr},
        {"DataIcon", kIcon, kIcon, DataIcon, nullptr},
        {"GraphIcon", kIcon, kIcon, GraphIcon, nullptr},
        {"EXCLAMATION", kIcon, kIcon, Exclamation, nullptr},
    };
    for (const Entry& entry : entries) {
        UI_IMAGE image = Render(entry.width, entry.height, entry.draw);
        storage.Put(entry.name, image);
        if (entry.greyTwin != nullptr) storage.Put(entry.greyTwin, Greyed(image));
    }
}

}  // namespace imagegen
