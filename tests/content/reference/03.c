/* Reference solution of task 3, for the checks of its cases; never shown to students. */
#include <stdio.h>

int main(void)
{
    FILE *f = fopen("tekst.txt", "r");
    if (f == NULL) {
        perror("tekst.txt");
        return 1;
    }
    long redove = 0, dumi = 0, znaci = 0;
    int c, predishen = '\n', vDuma = 0;
    while ((c = fgetc(f)) != EOF) {
        if (c == '\n') {
            redove++;
        } else {
            znaci++;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            vDuma = 0;
        } else if (!vDuma) {
            vDuma = 1;
            dumi++;
        }
        predishen = c;
    }
    if (predishen != '\n') redove++;
    fclose(f);
    printf("Редове: %ld, думи: %ld, знаци: %ld\n", redove, dumi, znaci);
    return 0;
}
