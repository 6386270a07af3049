/* The accounting journal mapped to the court's chart, and that chart. The export numbers the
   journal (SEQ_SAGRES) and refuses TCE_4111 while rows of the period have no number. */
CREATE TABLE CONPLA_TCE (
  BALCO VARCHAR(20) NOT NULL,
  TITCO VARCHAR(150),
  TIPO VARCHAR(1),                       /* "S" synthetic, "A" analytic */
  GRUPO VARCHAR(1),                      /* account group */
  D_C VARCHAR(1),                        /* nature */
  IDENTIFICADOR_SUP_FINAN VARCHAR(1),
  N1 VARCHAR(20),
  N2 VARCHAR(20),
  N3 VARCHAR(20),
  N4 VARCHAR(20),
  N5 VARCHAR(20),
  N6 VARCHAR(20),
  N7 VARCHAR(20),
  N8 VARCHAR(20),
  N9 VARCHAR(20),
  N10 VARCHAR(20),
  CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

CREATE TABLE CONDIA_TCE (
  UG INTEGER NOT NULL,                   /* entity (TABEMPRESA.EMPRESA) */
  BALCO VARCHAR(20) NOT NULL,            /* court account */
  DATAE DATE NOT NULL,
  DEBIT NUMERIC(18,2) DEFAULT 0,
  CREDI NUMERIC(18,2) DEFAULT 0,
  IE INTEGER,                            /* entry kind: 0-1 opening, 2-30 movement, 31-34 closing */
  ISF VARCHAR(1),
  FONCODIGO VARCHAR(4),
  FONRO VARCHAR(4),
  FONINDUSO VARCHAR(4),
  SEQ_SAGRES INTEGER,                    /* accounting sequence number */
  BLCONT VARCHAR(20),                    /* accounting block */
  EVENTO VARCHAR(15),
  CHAVE VARCHAR(30),                     /* entry key */
  NDOC VARCHAR(13),
  ANO_DOC VARCHAR(4),
  DISCRI VARCHAR(500)                    /* history */
);
CREATE INDEX IDX_CONDIA_TCE_UG_DATAE ON CONDIA_TCE (UG, DATAE);
CREATE INDEX IDX_CONDIA_TCE_BALCO ON CONDIA_TCE (BALCO);
