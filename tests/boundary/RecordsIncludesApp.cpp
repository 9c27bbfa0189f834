// Compiled as the records' own sources are: the application that uses them is out of
// sight, so this include must fail.
#include "Options.h"
