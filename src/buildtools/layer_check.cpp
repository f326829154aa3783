// Linked against the whole of one library and only the libraries it declares:
// a call from that library into one it does not declare, up the layers, has
// nothing to resolve against and fails the build.
int main()
{
    return 0;
}
