/* Reference solution of task 4, for the checks of its cases; never shown to students. */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

int main(void)
{
    char duma[32], red[256];
    /* At most 31 characters are read, leaving one place for the terminating null. */
    if (scanf("%31s", duma) != 1) return 1;
    FILE *vhod = fopen("dokument.txt", "r");
    if (vhod == NULL) {
        perror("dokument.txt");
        return 1;
    }
    FILE *izhod = fopen("namereni.txt", "w");
    if (izhod == NULL) {
        perror("namereni.txt");
        fclose(vhod);
        return 1;
    }
    size_t d = strlen(duma);
    int nomer = 0, broi = 0;
    while (fgets(red, sizeof red, vhod) != NULL) {
        nomer++;
        for (char *p = strstr(red, duma); p != NULL; p = strstr(p + 1, duma)) {
            /* Testing p > red first keeps p[-1] inside the buffer when the match opens the line.
               The casts are needed because isalpha takes no negative values except EOF. */
            int predi = p > red && isalpha((unsigned char)p[-1]);
            int sled = isalpha((unsigned char)p[d]);
            if (!predi && !sled) {
                fprintf(izhod, "%d %d\n", nomer, (int)(p - red) + 1);
                broi++;
            }
        }
    }
    fprintf(izhod, "%d\n", broi);
    fclose(vhod);
    /* Buffered output may fail only on closing, so that result decides the exit code. */
    return fclose(izhod) == 0 ? 0 : 1;
}
