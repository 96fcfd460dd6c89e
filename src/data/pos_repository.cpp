#include "data/pos_repository.h"

// Out of line so the interface's vtable is emitted in one place.
PosRepository::~PosRepository() = default;
