/* Reference solution of task 13, for the checks of its cases; never shown to students. */
#include <stdio.h>

/* Replaces one record's uspeh in a binary file, in place, and then lists the whole file. A record
   is found by its number alone: record k starts at (k - 1) * sizeof(struct Uchenik). */
struct Uchenik {
    char ime[20];
    double uspeh;
};

int main(void)
{
    FILE *f = fopen("uchenici.dat", "rb+");
    if (f == NULL) {
        perror("uchenici.dat");
        return 1;
    }
    struct Uchenik u;
    fseek(f, 0, SEEK_END);
    long broi = ftell(f) / (long)sizeof(struct Uchenik);
    printf("Записи: %ld\n", broi);
    long k;
    double uspeh;
    if (scanf("%ld %lf", &k, &uspeh) != 2 || k < 1 || k > broi || uspeh < 2 || uspeh > 6) {
        fprintf(stderr, "Няма такъв ученик или успехът не е от 2 до 6.\n");
        fclose(f);
        return 1;
    }
    fseek(f, (k - 1) * (long)sizeof u, SEEK_SET);
    if (fread(&u, sizeof u, 1, f) != 1) {
        fclose(f);
        return 1;
    }
    u.uspeh = uspeh;
    /* fread has moved the position past the record, so it must go back; C also requires a
       positioning call between reading and writing on one stream. */
    fseek(f, (k - 1) * (long)sizeof u, SEEK_SET);
    fwrite(&u, sizeof u, 1, f);
    fseek(f, 0, SEEK_SET);
    /* %.20s stops at the field's size, so a name may fill ime without a terminating zero. */
    for (long i = 1; fread(&u, sizeof u, 1, f) == 1; i++) printf("%ld. %.20s %.2f\n", i, u.ime, u.uspeh);
    return fclose(f) == 0 ? 0 : 1;
}
