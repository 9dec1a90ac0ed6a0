/* Reference solution of task 14, for the checks of its cases; never shown to students. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Reads n names, each with its number of marks and the marks, and writes two files: uspeh.txt
   ranks everyone by average and closes with the class average, vnimanie.txt names those below
   3.00. A missing number or a count out of range ends the program before an output file is opened. */
struct Uchenik {
    char ime[31];
    double uspeh;
};

/* Higher averages come first, equal ones in the byte order of their names. */
static int sravni(const void *a, const void *b)
{
    const struct Uchenik *x = a, *y = b;
    if (x->uspeh > y->uspeh) return -1;
    if (x->uspeh < y->uspeh) return 1;
    return strcmp(x->ime, y->ime);
}

int main(void)
{
    struct Uchenik klas[40], podredeni[40];
    FILE *f = fopen("dnevnik.txt", "r");
    if (f == NULL) {
        printf("Файлът dnevnik.txt не може да бъде отворен.\n");
        return 1;
    }
    int n;
    if (fscanf(f, "%d", &n) != 1 || n < 1 || n > 40) {
        printf("Данните са непълни.\n");
        fclose(f);
        return 1;
    }
    double obshto = 0;
    for (int i = 0; i < n; i++) {
        int k, o, sbor = 0;
        /* 30 characters and the terminating zero fill ime[31] exactly. */
        if (fscanf(f, "%30s %d", klas[i].ime, &k) != 2 || k < 1 || k > 10) {
            printf("Данните са непълни.\n");
            fclose(f);
            return 1;
        }
        for (int j = 0; j < k; j++) {
            if (fscanf(f, "%d", &o) != 1) {
                printf("Данните са непълни.\n");
                fclose(f);
                return 1;
            }
            sbor += o;
        }
        klas[i].uspeh = (double)sbor / k;
        obshto += klas[i].uspeh;
    }
    fclose(f);
    /* Only the copy is sorted, because vnimanie.txt follows the input order kept in klas. */
    memcpy(podredeni, klas, sizeof klas);
    qsort(podredeni, (size_t)n, sizeof podredeni[0], sravni);
    FILE *u = fopen("uspeh.txt", "w"), *v = fopen("vnimanie.txt", "w");
    if (u == NULL || v == NULL) return 1;
    for (int i = 0; i < n; i++) fprintf(u, "%s %.2f\n", podredeni[i].ime, podredeni[i].uspeh);
    /* This is the mean of the averages, not of all marks: marks 6 and 2 2 2 give averages 6 and 2,
       so 4.00 and not 3.00. */
    fprintf(u, "%.2f\n", obshto / n);
    for (int i = 0; i < n; i++)
        if (klas[i].uspeh < 3.0) fprintf(v, "%s\n", klas[i].ime);
    return fclose(u) == 0 && fclose(v) == 0 ? 0 : 1;
}
