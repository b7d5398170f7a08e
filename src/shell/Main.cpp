// Replaced by the program's start-up.
int main()
{
    return 1;
}
