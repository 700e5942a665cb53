#pragma once

#include "solver.h"

// The key: the solver's steps told in sentences, for a teacher or a child.
namespace puzzle {

// The steps as a teacher tells them, one sentence or two a step ("Из условия
// «…» ставим «+» в клетку «Саша — Собака». Значит, в остальных клетках …").
QStringList narrate(const Reasoning &r);

} // namespace puzzle
