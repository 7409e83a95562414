#pragma once

class UI_APPLICATION;

/// Starts the services of the kit (exit hook, error reporter, the platform clipboard and file
/// dialogs behind the text window and the problem file, image storage, help, fonts), builds
/// the main frame, loads the component list and the preferences, queues the start-up commands, adds
/// the splash timer and sets the window icon. Needs `gRunConfiguration`'s directories.
void StartApplication(UI_APPLICATION* application);

/// Sends what the layers under the GUI kit have to tell the user along ShowMessage to the kit's
/// error reporter: platform::ReportMessage (the table object, the drawing library) and the table
/// kit's failures to open or create a table or index. Part of StartApplication.
void RouteMessagesToTheUser();
/// Takes those routes away again (the platform's boxes, the table kit's error hook alone); part
/// of FinishApplication.
void UnrouteMessages();

/// Shows the closing window centred and runs the second event loop until its OK ends it.
void RunClosingWindow(UI_APPLICATION* application);

/// The clean-up after the event loops: fonts, help, storage and error reporter go, the component
/// list is rewritten, the species freed and the exchange files of the Output Path deleted.
void FinishApplication();

/// Start, the event loop until exit, the closing window's loop, then the clean-up; answers 0.
int ApplicationMain(UI_APPLICATION* application);

/// The bold logical font of font table entry 4: height 30, width 12, weight 700, pitch and family
/// 0x20.
struct BoldLogFont {
    int height = 30;
    int width = 12;
    int weight = 700;
    int pitchAndFamily = 0x20;
};

/// The bold font's fields, filled by `StartApplication`.
extern BoldLogFont gBoldLogFont;
