// empty.cpp -- the stand-in translation unit of a library whose folder holds no module
