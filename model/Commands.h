#pragma once

/// Command numbers of the system's own (10000 and up). A number may mean different things in
/// different windows; such a number carries one name for each meaning, with the same value.
enum Command : int {
    // Main frame menus and the windows it opens.
    CMD_OPEN_PROBLEM = 10241,
    CMD_SAVE_PROBLEM = 10242,
    CMD_SAVE_PROBLEM_AS = 10243,
    CMD_PERSONAL_DATABASE = 10246,
    CMD_SELECT_COMPONENTS = 10248,
    CMD_MULTIRUN_MANAGER = 10250,
    CMD_CALCULATE = 10251,
    CMD_SHOW_START_SCREEN = 10252,
    CMD_HELP_TOPICS = 10253,
    CMD_DISCLAIMER = 10255,
    CMD_TABLEAU_AQUEOUS = 10257,
    CMD_TABLEAU_FIXED = 10258,
    CMD_TABLEAU_NOT_CONSIDERED = 10259,
    CMD_TABLEAU_DISSOLVED_SOLIDS = 10260,
    CMD_PREFERENCES = 10302,
    CMD_OUTPUT_MANAGER = 10303,
    CMD_CLOSE_OUTPUT_WINDOWS = 10310,
    CMD_COLUMN_EXTRACT = 10311,
    CMD_COLUMN_EXTRACT_DONE = 10312,
    CMD_REMOVE_TABLEAU = 10331,
    CMD_AUTOPILOT = 10332,
    CMD_STARTUP = 10350,
    CMD_TABLEAU_SWITCH = 10352,
    CMD_CLOSE_RUN_LOG = 10353,
    CMD_REFRESH = 12288,

    // Output Manager and its directory browser.
    CMD_COPY_OBJECT = 10305,
    CMD_DELETE_OBJECT = 10306,
    CMD_GRAPH_IT = 10327,
    CMD_OUTPUT_DIALOG_CLOSED = 10330,
    CMD_DIRECTORY_CHANGED = 12289,

    // Chemical components selection window.
    CMD_SCAN_THERMO = 10261,  ///< rebuild the species from the databases and close
    CMD_NEW_PROBLEM = 10262,  ///< reset the problem to H2O and H(+) after asking
    CMD_RETURN = 10263,       ///< close the window
    CMD_COMPONENTS_HELP = 10264,
    CMD_EDIT = 10289,             ///< switch between edit and select mode
    CMD_COMPONENTS_DONE = 10333,  ///< posted for the AutoPilot when the window closes

    // AutoPilot steps: each step's window posts its "done" when it closes.
    CMD_TABLEAU_DONE = 10334,
    CMD_RUNTIME_DONE = 10335,
    CMD_OUTPUT_DONE = 10336,
    CMD_TABLEAU_SWITCH_DECLINED = 10337,
    CMD_AUTOPILOT_REFRESH = 10354,

    // Closing window.
    CMD_CLOSING_OK = 10277,

    // Preferences window: check boxes, tableau types and Save.
    CMD_TYPE_AQUEOUS = 10338,
    CMD_TYPE_FIXED = 10339,
    CMD_TYPE_DISSOLVED_SOLIDS = 10340,
    CMD_TYPE_NOT_CONSIDERED = 10341,
    CMD_PREF_AUTOPILOT_AT_STARTUP = 10342,
    CMD_PREF_GO_TO_COMPONENTS = 10343,
    CMD_PREF_VIEW_TABLEAU = 10344,
    CMD_PREF_GO_TO_RUNTIME = 10345,
    CMD_PREF_VIEW_OUTPUT = 10346,
    CMD_PREF_SAVE = 10347,
    CMD_PREF_SEARCH_DEFAULT_DB = 10348,
    CMD_PREF_SEARCH_PERSONAL_DB = 10349,
    CMD_PREF_AUTOPILOT_AFTER_OPEN = 10351,

    // RunTime Manager window.
    CMD_RUN = 10293,
    CMD_SURFACE_OPTIONS = 10294,
    CMD_CRITERIA = 10295,
    CMD_IONIC_STRENGTH_OFF = 10297,
    CMD_IONIC_STRENGTH_CALCULATED = 10298,
    CMD_IONIC_STRENGTH_FIXED = 10299,
    CMD_TEMPERATURE_OFF = 10300,
    CMD_TEMPERATURE_ON = 10301,

    // Calculation Wizard: opening it, and the choices of its pages.
    CMD_PH_SUPPLIED = 10314,
    CMD_PH_CALCULATED = 10315,
    CMD_CO2_OPEN = 10317,
    CMD_CO2_CLOSED = 10318,
    CMD_REDOX_FIXED_PE = 10319,
    CMD_REDOX_FIXED_O2 = 10320,
    CMD_REDOX_NEITHER = 10321,

    // Buttons of the dialogs.
    CMD_ACCEPT = 10285,
    CMD_OK = 10290,
    CMD_CANCEL = 10291,
    CMD_DIALOG_HELP = 10292,
    CMD_HELP = 10296,

    // The tableau, its grids and its dialogs.
    CMD_CELL_CHANGED = 10000,  ///< a cell record stored an edit into its cell
    CMD_INSERT_ROW = 10267,    ///< insert an empty row at the current row
    CMD_DELETE_ROW = 10268,    ///< delete the current row
    CMD_MOVE_SPECIES = 10270,  ///< open the Species Mover
    CMD_TABLEAU_CLOSE = 10272,
    CMD_SELECT_ROW = 10273,   ///< highlight the requested row and make it current
    CMD_STORE_TABLE = 10274,  ///< store every cell into the records it stands for
    CMD_REFRESH_ROW = 10275,  ///< show a row (raw code) from its record again
    CMD_CLEAR_ROW = 10276,    ///< empty the cells of a row (raw code)
    CMD_MOVER_OK = 10277,
    CMD_MOVER_CANCEL = 10278,
    CMD_SPECIES_MOVED = 10279,  ///< move the current species to the type in the raw code
    CMD_WIZARD = 10313,
    CMD_ALL_ON = 10322,
    CMD_ALL_OFF = 10323,
    CMD_INSERT_NULL_SPECIES = 10324,
    CMD_INSERT_COMPONENT_SPECIES = 10325,
    CMD_INSERT_SPECIES = 10326,

    // Text window buttons.
    CMD_WINDOW_HELP = 10271,
    CMD_SAVE_DATA = 10307,
    CMD_CLIPBOARD = 10308,
    CMD_PRINT = 10309,

    // Scroll actions a ScrollBarControl sends its pane; they carry no data, the pane reads the
    // new position from its scroll bars.
    CMD_SCROLL_BOTTOM = 13568,
    CMD_SCROLL_LINE_DOWN = 13569,
    CMD_SCROLL_THUMB = 13570,
    CMD_SCROLL_PAGE_DOWN = 13571,
    CMD_SCROLL_PAGE_UP = 13572,
    CMD_SCROLL_TOP = 13573,
    CMD_SCROLL_LINE_UP = 13574,
};
