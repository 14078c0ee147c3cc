#pragma once

// The resources that win/zondar.rc builds into the program.
#define ZONDAR_ICON 1
#define ZONDAR_SPLASH 2
