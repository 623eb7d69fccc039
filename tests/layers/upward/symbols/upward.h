// An upward include the layer check must refuse.
#include "shell/main_form.h"
