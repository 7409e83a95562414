#include "model/MessageTable.h"

const char* const gMessageTable[kMessageCount] = {
    "Not Enough Memory - General Memory Allocation Error. Close TAVRIX+ and restart Windows.\n",
    "No Such File or Directory.\n Make Sure that you Installed the Program Correctly\n",
    "Sorry, But this file is a Reserved File Name.\n",
    "Destination File Not Specified. Unable to Copy File.\n",
    "Destination File Not Specified. Unable to Rename File.\n",
    "General Device Error: Check Your Hardware Configuration\n",
    "Not Enough Memory Available to Run this Problem.\nCheck for Resident Programs and Try "
    "Re-starting TAVRIX.\n",
    "Size Error: The Number of Components Cannot Exceed 25.\n",
    "Data Error: The Thermodynamic Data Cannot be Found.\n",
    "Size Error: The Number of Chemical Species Cannot Exceed 400\n",
    "              Component Error:\nThere Cannot be more than 6 Chemical Components per "
    "Chemical Species.\n",
    "ERROR: You need to Select at least 1\nChemical Component before Entering the Editor\n",
    "ERROR: You need to Select at least 1 Chemical Component.\n",
    "Surface Model Has Been Selected, But the Total Surface Area = 0.\n",
    "Surface Model Has Been Selected, But the\nOxide Surface (SOH) is Not Present in the List of "
    "Components.\n",
    "Surface Model Has Been Selected, But the Potential at the Beta Layer (PSIB)\nis Not Present "
    "in "
    "the List of Components.\n",
    "Surface Model Has Been Selected, But the Potential at the Surface (PSI0)\nis Not Present in "
    "the "
    "List of Components.\n",
    "Data Error: The Problem File Cannot be Read. Check that it is a TAVRIX+ Problem File.\n",
    "Output Filename is Either Missing or Invalid.\nCheck the Output Filename in the Options "
    "Menu.\n",
    "Cannot Open MultiRun Manager Unless Your\nProblem Contains At Least 1 Species.\n",
    "Titration or 2-Way Analysis is On, But No Titrant\nOr Variable has Been Specified.\n",
    "MultiRun Analysis has 0 Points Specified.\nGo to Multi_run Manager and Re-enter.\n",
    "MultiRun Analysis Has The Same Starting and Ending Points.\nGo to Multi_run Manager and "
    "Re-enter.\n",
    "Error: Not Enough Available Memory.\n",
    "Sorry, No More Than 3 Titrating Elements Can Be Specified.\n",
    "Sorry, No More Than 2 Variables Can Be Specified.\n",
    "Sorry, No More Than 25 Columns Are Allowed in an External File.\n",
    "Error: Field Data Filename is Either Missing or Invalid.\nCheck MultiRun Manager for "
    "Conflicts.\n",
    "Surface Area is Specified in MultiRun Calculation,\nBut Surface is not Present in Component "
    "List.\n",
    "There are no data objects present in this subdirectory.\n",
    "This is a pre-defined component. None of its data can be altered.\nUse this edit feature to "
    "alter one of the \"NULL\" components\nat the bottom of this list.",
    "Number of Components > 25",
    "Number of Species > 400",
    "ID Not Found for Input Data",
    "ID Not Found for Species",
    "ID Not Found for Component",
    "Gibbs Phase Rule Violation\nThis type of error occurs because a solid has precipitated that "
    "is "
    "in conflict with the set of FIXED ENTITIES that you specified for this problem. You need to "
    "reduce the number of FIXED ENTITIES or move some of the DISSOLVED SOLIDS to NOT CONSIDERED.",
    "The Number of Iterations has exceeded its Maximum",
    "Singular Z Matrix:\nThis can be due to either poor problem definition or you may be trying to "
    "force the problem beyond the physical boundaries of Double Precision numbers.",
    "The Results Cannot be Written in the Output Path",
};

const char* const* const gEngineStatusMessages = gMessageTable + kEngineStatusOffset;

const char* MessageText(int number) {
    if (number < 0 || number >= kMessageCount) return nullptr;
    return gMessageTable[number];
}
