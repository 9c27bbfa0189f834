// Compiled as the sound's own sources are: the records beside it are out of sight, so
// this include must fail.
#include "Demo.h"
