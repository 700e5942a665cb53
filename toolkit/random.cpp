#include "random.h"

namespace toolkit {

Random &programRandom()
{
    static Random generator;
    return generator;
}

} // namespace toolkit
