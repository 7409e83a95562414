#pragma once

/// Command numbers of the main frame and of the windows it opens (the system's own, 10000 and up).
enum MainFrameCommand : int {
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
    CMD_COLUMN_EXTRACT_DONE = 10312,
    CMD_REMOVE_TABLEAU = 10331,
    CMD_AUTOPILOT = 10332,
    CMD_STARTUP = 10350,
    CMD_TABLEAU_SWITCH = 10352,
    CMD_CLOSE_RUN_LOG = 10353,
    CMD_REFRESH = 12288,
};

/// Help contexts the main frame shows.
inline constexpr int kMainFrameHelpContext = 3;
inline constexpr int kHelpTopicsContext = 100;
inline constexpr int kDisclaimerContext = 60;
