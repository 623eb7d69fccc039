// A sibling include on the same floor the layer check must refuse.
#include "symbols/recorder.h"
